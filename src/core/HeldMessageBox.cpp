#include "core/HeldMessageBox.h"

int HeldMessageBox::show(const QString& text, int style, const QString& title, QWidget* owner)
{
    if (m_held > 0 && (style & 0x0F) == OkOnly) {
        m_kept.append({text, style, title});
        return Ok;
    }
    return m_boxes.show(text, style, title, owner);
}

void HeldMessageBox::release()
{
    if (m_held > 0)
        --m_held;
    if (m_held > 0 || m_showing)
        return; // the loop below, further out, shows what is kept meanwhile
    m_showing = true;
    while (!m_kept.isEmpty() && m_held == 0) {
        const Kept box = m_kept.takeFirst();
        m_boxes.show(box.text, box.style, box.title, nullptr);
    }
    m_showing = false;
}

QStringList HeldMessageBox::releaseUnshown()
{
    if (m_held > 0)
        --m_held;
    QStringList texts;
    for (const Kept& box : std::as_const(m_kept))
        texts.append(box.text);
    m_kept.clear();
    return texts;
}
