/*
 * Filters the program's boxes before they reach the real MessageBoxService. A repeat of an open or
 * kept notice is dropped, a notice raised during a hold is kept, and anything else is shown at
 * once. hold and release count nesting in m_held. The last release posts showKept through
 * m_events, and showKept shows the kept boxes one by one until they run out or a new hold begins.
 */
#include "core/HeldMessageBox.h"

#include <QMetaObject>

#include <algorithm>

namespace {

bool isNotice(int style)
{
    // The low four bits of style give the buttons; only an OK-only box counts as a notice.
    return (style & 0x0F) == MessageBoxService::OkOnly;
}

} // namespace

int HeldMessageBox::show(const QString& text, int style, const QString& title, QWidget* owner)
{
    if (isNotice(style) && repeated(text, style)) {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        qWarning("tessa: %s (again; its box is still open)", qPrintable(line));
        return Ok;
    }
    if (m_held > 0 && isNotice(style)) {
        m_kept.append({text, style, title});
        return Ok;
    }
    // The box is listed as open while its modal loop runs, so the same notice raised from inside
    // that loop counts as repeated.
    m_open.append({text, style, title});
    const int answer = m_boxes.show(text, style, title, owner);
    m_open.removeLast();
    return answer;
}

bool HeldMessageBox::repeated(const QString& text, int style) const
{
    const auto same = [&](const Box& box) { return box.text == text && box.style == style; };
    return std::any_of(m_open.begin(), m_open.end(), same) ||
           std::any_of(m_kept.begin(), m_kept.end(), same);
}

void HeldMessageBox::release()
{
    if (m_held > 0)
        --m_held;
    if (m_held > 0 || m_showing || m_posted || m_kept.isEmpty())
        return; // the loop of showKept, further out, shows what is kept meanwhile
    m_posted = true;
    QMetaObject::invokeMethod(
        &m_events,
        [this] {
            m_posted = false;
            showKept();
        },
        Qt::QueuedConnection);
}

void HeldMessageBox::showKept()
{
    if (m_held > 0 || m_showing)
        return; // the hold's release posts it again
    m_showing = true;
    // A tick that starts inside a shown box may hold again; the loop then stops, and the rest
    // waits for that hold's release to post showKept again.
    while (!m_kept.isEmpty() && m_held == 0) {
        const Box box = m_kept.takeFirst();
        m_open.append(box);
        m_boxes.show(box.text, box.style, box.title, nullptr);
        m_open.removeLast();
    }
    m_showing = false;
}

QStringList HeldMessageBox::releaseUnshown()
{
    if (m_held > 0)
        --m_held;
    QStringList texts;
    for (const Box& box : std::as_const(m_kept))
        texts.append(box.text);
    m_kept.clear();
    return texts;
}
