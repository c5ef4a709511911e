/*
 * Drives X windows on one display through the xdotool command. run is the single place a process
 * is started; every query (visible, size, focusId) parses its trimmed output. The waiting helpers
 * poll those queries through waitUntil. focus, keys, chooseFromMenu and answer build on one
 * another and return gtest assertion results, whose failure text names the window that had the
 * focus instead.
 */
#include "support/XdoTool.h"

#include "support/WaitUntil.h"

#include <QProcess>
#include <QProcessEnvironment>

XdoTool::XdoTool(QString display) : m_display(std::move(display)) {}

QString XdoTool::run(const QStringList& args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    p.setProcessEnvironment(env);
    // Up to 5 s; on time-out or failure whatever was printed so far, often nothing, is returned.
    p.start("xdotool", args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList XdoTool::visible(const QStringList& search) const
{
    // SkipEmptyParts turns output with no match into an empty list rather than a list holding one
    // empty id.
    return run(QStringList{"search", "--onlyvisible"} + search).split('\n', Qt::SkipEmptyParts);
}

QString XdoTool::waitForWindow(const QStringList& search, int timeoutMs) const
{
    QString id;
    waitUntil(
        [&] {
            const QStringList ids = visible(search);
            id = ids.isEmpty() ? QString() : ids.constFirst();
            return !id.isEmpty();
        },
        timeoutMs);
    return id;
}

bool XdoTool::waitUntilGone(const QString& id, int timeoutMs) const
{
    // An empty name pattern matches every window, so this lists all visible windows and waits for
    // the id to drop out of them.
    return waitUntil([&] { return !visible({"--name", ""}).contains(id); }, timeoutMs);
}

QSize XdoTool::size(const QString& id) const
{
    QSize s;
    // --shell prints VAR=value lines; 6 and 7 are the lengths of "WIDTH=" and "HEIGHT=". A missing
    // line leaves that side of the QSize invalid.
    for (const QString& line : run({"getwindowgeometry", "--shell", id}).split('\n')) {
        if (line.startsWith("WIDTH="))
            s.setWidth(line.mid(6).toInt());
        else if (line.startsWith("HEIGHT="))
            s.setHeight(line.mid(7).toInt());
    }
    return s;
}

QString XdoTool::focusId() const
{
    return run({"getwindowfocus"});
}

QString XdoTool::focused() const
{
    const QString id = focusId();
    return id.isEmpty() ? QStringLiteral("no window")
                        : id + " (" + run({"getwindowname", id}) + ')';
}

::testing::AssertionResult XdoTool::focus(const QString& id, int timeoutMs) const
{
    // --sync waits for xdotool's own request; the poll every 20 ms then confirms that the focus
    // really arrived.
    run({"windowfocus", "--sync", id});
    if (waitUntil([&] { return focusId() == id; }, timeoutMs, 20))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << id.toStdString() << " (" << run({"getwindowname", id}).toStdString()
           << ") did not get the focus; " << focused().toStdString() << " has it";
}

::testing::AssertionResult XdoTool::keys(const QString& id, const QStringList& keys,
                                         int timeoutMs) const
{
    for (const QString& key : keys) {
        // Checked before every key, so a focus lost midway stops sending there and the failure
        // names the key held back.
        if (!waitUntil([&] { return focusId() == id; }, timeoutMs, 20))
            return ::testing::AssertionFailure()
                   << "key " << key.toStdString() << " not sent: " << focused().toStdString()
                   << " has the focus, not window " << id.toStdString();
        run({"key", key});
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult XdoTool::chooseFromMenu(const QString& window, int x, int y,
                                                   const QStringList& keys) const
{
    if (auto focused = focus(window); !focused)
        return focused;
    // The windows shown before the click; any window that appears afterwards is taken as the menu.
    const QStringList before = visible({"--name", ""});
    // Button 3 is the right button; x and y are relative to the window.
    run({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "3"});
    QString menu;
    waitUntil(
        [&] {
            for (const QString& id : visible({"--name", ""}))
                if (!before.contains(id))
                    menu = id;
            return !menu.isEmpty();
        },
        10000);
    if (menu.isEmpty())
        return ::testing::AssertionFailure() << "no menu opened on window " << window.toStdString();
    // The keys go to the window, not the menu, since an open menu leaves the focus with the
    // window.
    if (auto sent = this->keys(window, keys); !sent)
        return sent;
    // A menu still shown after the keys means they did not choose an entry.
    if (!waitUntilGone(menu))
        return ::testing::AssertionFailure() << "the menu is still open after the keys";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult XdoTool::answer(const QString& name, const QString& key,
                                           int timeoutMs) const
{
    QString id;
    waitUntil(
        [&] {
            // Anchored so that only the exact name matches; the last id in xdotool's list is taken
            // as the newest.
            const QStringList ids = visible({"--name", '^' + name + '$'});
            id = ids.isEmpty() ? QString() : ids.constLast();
            return !id.isEmpty();
        },
        timeoutMs);
    if (id.isEmpty())
        return ::testing::AssertionFailure() << "no window " << name.toStdString() << " came";
    if (auto focused = focus(id); !focused)
        return focused;
    if (auto sent = keys(id, {key}); !sent)
        return sent;
    if (!waitUntilGone(id))
        return ::testing::AssertionFailure()
               << "window " << name.toStdString() << " is still shown after " << key.toStdString();
    return ::testing::AssertionSuccess();
}
