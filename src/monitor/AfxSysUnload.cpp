#include "monitor/AfxSys.h"

#include "accounting/AccountingRun.h"
#include "monitor/BusyScope.h"
#include "monitor/Ras_.h"
#include "monitor/Services.h"
#include "platform/MessageBoxService.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

bool AfxSys::QueryUnload(CloseReason reason)
{
    if (m_closed)
        return true;
    if (reason == CloseReason::WindowClose) {
        setViewVisible(false);
        return false;
    }
    if (reason == CloseReason::ProgramUnload) {
        if (m_asking)
            return false; // this close is already asking its questions
        if (m_busy > 0) {
            // Asked for from inside a tick or a hang-up wait: closed once it is over.
            QTimer::singleShot(100, this, [this] { QueryUnload(CloseReason::ProgramUnload); });
            return false;
        }
        askToHangUp();
        if (m_closed)
            return true;
        // Closed as the quit closes it: its position and entry index are saved.
        if (m_view) {
            vx3defmd::SetTopMost(m_view->window(), false);
            closeView();
        }
    }
    BusyScope busy(m_busy);
    m_closed = true;
    m_tmr.stop();
    m_tmrEntry.stop();
    // One last tick, so that a connection that has just ended is counted and logged.
    m_md.MessageBoxes.hold();
    tick();
    if (reason == CloseReason::ProgramUnload) {
        m_md.MessageBoxes.release();
    } else {
        // Nobody is there to read a box while the system shuts down.
        for (const QString& text : m_md.MessageBoxes.releaseUnshown())
            qWarning("tessa: %s", qPrintable(text));
    }
    QCoreApplication::processEvents();
    m_view->SaveSub();
    m_run.reset();
    m_md.ReleaseAll();
    m_view.reset();
    emit finished();
    return true;
}

void AfxSys::askToHangUp()
{
    m_asking = true;
    // The questions wait for a person while the ticks go on, so an entry is
    // sought again after the answer: the line may have ended meanwhile.
    for (int i = 0; i < m_combo->count() && !m_closed; ++i) {
        const QString name = m_combo->itemText(i);
        if (!seek(name))
            continue;
        const QString question = QStringLiteral("接続中　：") + m_md.Ras->Entry() +
                                 QStringLiteral("\r\n 切断しますか？");
        const int answer = vx3defmd::ApiMsgBox(
            m_md.MessageBoxes, question, MessageBoxService::YesNo | MessageBoxService::Question);
        if (answer == MessageBoxService::Unanswered)
            break; // the program is ending: the lines stay up
        if (answer != MessageBoxService::Yes || m_closed || !seek(name))
            continue;
        BusyScope busy(m_busy);
        m_view->ViewCtrlPanel(m_md.Ras->Entry() + QStringLiteral(": 終了処理中."));
        QCoreApplication::processEvents();
        m_md.Ras->HangUp();
    }
    m_asking = false;
}

bool AfxSys::seek(const QString& entry)
{
    int state = 0;
    QString status;
    double lag = 0;
    return m_md.Ras->SeekEnumConns(entry, state, status, lag);
}

void AfxSys::quit()
{
    // The view is closed after the questions but kept, so the close request's
    // last calls act on its last state and the stored position is the one it
    // had at quit.
    QueryUnload(CloseReason::ProgramUnload);
}
