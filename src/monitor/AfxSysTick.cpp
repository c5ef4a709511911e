#include "monitor/AfxSys.h"

#include "accounting/AccountingRun.h"
#include "accounting/PlanAlarms.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/VolumeText.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "accounting/c_VolAlarm.h"
#include "accounting/c_Volume.h"
#include "core/ValueText.h"
#include "log/ConnRecord.h"
#include "log/ConnRecordWriter.h"
#include "log/c_Log.h"
#include "monitor/BusyScope.h"
#include "monitor/NtfyIcon.h"
#include "monitor/Ras_.h"
#include "monitor/Services.h"
#include "net/ip_.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

using ValueText::kZeroTime;

void AfxSys::tmr_Timer()
{
    const bool entryDue = m_tmrEntry.tick();
    if (m_busy > 0 || m_closed)
        return; // a tick never runs inside another or a hang-up wait
    m_md.MessageBoxes.hold();
    {
        BusyScope busy(m_busy);
        tick();
    }
    // The entry timer's turn, unless this tick stopped it: in this same
    // wake-up, yet outside this timer's event, so that the ticks go on while
    // its questions are open.
    if (entryDue && m_tmrEntry.isActive())
        QMetaObject::invokeMethod(this, &AfxSys::tmrEntry_Timer, Qt::QueuedConnection);
    // A box the tick raised is shown from the event loop once the tick has
    // finished, outside this handler, so the next ticks run while it is open.
    m_md.MessageBoxes.release();
}

void AfxSys::tick()
{
    // Connections that began and ended since the last tick, which the layer
    // knows only from its queue of events, count first, each whole, as the
    // present state's search cannot find them. A connection being counted
    // ends first; they wait for the tick after.
    EndedConnection ended;
    while (!m_run->counting() && !m_closed && m_view &&
           m_md.Ras->TakeEnded(m_combo->currentText(), ended)) {
        tickWhole(ended);
        if (m_closed || !m_view)
            return; // its end's questions closed the program
    }
    QString status;
    int state = 0;
    double lag = 0;
    m_state.Connected = false;
    for (int i = 0; i < m_combo->count(); ++i) {
        if (m_md.Ras->SeekEnumConns(m_combo->itemText(i), state, status, lag)) {
            m_combo->setCurrentIndex(i);
            m_view->setComboListIndex(i);
            m_state.Connected = true;
            break;
        }
    }
    m_md.IsConnect = m_state.Connected;
    m_md.CostTEL->IsTELEHOTime(false);
    const bool counting = m_run->counting();
    if (m_state.Connected && counting) {
        if (now().dayNumber() != m_volumeCheckDay)
            closeVolumeMonth();
        tickConnected(status);
    } else if (m_state.Connected)
        tickFirst(status, lag);
    else if (counting)
        tickEnded(status);
    else
        tickIdle();
    checkVolumeAlarm();
    m_md.CostTEL->IsTELEHOTime(m_md.AppOptions.T_Pop);
    m_md.CostPRB->IsFixCostTime(m_md.AppOptions.P_Pop);
    if (m_view)
        m_view->CvIcon();
}

void AfxSys::checkVolumeAlarm()
{
    if (!m_md.VolAlarm || !m_md.Volume)
        return; // the alarm may have closed the program
    const c_Volume& volume = *m_md.Volume;
    m_md.VolAlarm->Check(volume.MonthBytes(), volume.MonthSince(), m_state.Connected);
    if (m_md.PlanWatch)
        m_md.PlanWatch->check(now(), m_state.Connected);
}

void AfxSys::tickConnected(const QString& status)
{
    const AccountingRun::Figures f = m_run->query(m_md.AppOptions.Rest);
    m_md.PlanCount->tick(now());
    m_state.TimeText = f.time;
    m_state.TimeWord = f.word;
    m_state.AlarmText = f.alarm;
    if (!m_view)
        return; // the alarm may have closed the program
    if (isNormalView()) {
        m_view->ViewCtrlLeft(m_state.TimeText);
        m_view->ViewCtrlRight(QString::number(f.telephone), QString::number(f.provider));
        showVolume();
        if (m_md.AppOptions.GetIP) {
            QString host;
            QString address;
            m_md.Ip->Get_ip(host, address);
            m_view->ViewCtrlPanel(status, host, address);
        } else {
            m_view->ViewCtrlPanel(status, timeOfDay(), dateToday());
        }
    } else {
        m_view->ViewCtrlLeft(m_state.TimeText, m_state.AlarmText);
    }
    m_view->cTmmResponce(QStringLiteral(" - ") + m_state.TimeWord);
    m_state.Blink = !m_state.Blink;
    setIcon(m_state.Blink ? kIconBlink : kIconOn);
    modifyTray(m_state.TimeText + VolumeText::tip(*m_md.Volume, entryVolumePlan()));
}

void AfxSys::tickFirst(const QString& status, double lag)
{
    const AccountingRun::Figures f = m_run->start(lag);
    m_md.PlanCount->start(m_md.Ras->Entry());
    m_startMoment = now();
    m_StartText = m_startMoment.toText();
    m_tmrEntry.stop();
    if (m_md.AppOptions.AutoE && isNormalView())
        switchView();
    m_view->ViewCtrlLeft(f.time);
    m_view->ViewCtrlRight(QString::number(f.telephone), QString::number(f.provider));
    showVolume();
    m_view->ViewCtrlPanel(status);
    if (m_md.AppOptions.Connect && m_md.Ntfy->trayAvailable()) {
        setViewVisible(false);
    } else {
        setViewVisible(true);
        vx3defmd::SetTopMost(m_view->window(), true);
    }
    setIcon(kIconOn);
    modifyTray(kZeroTime);
}

void AfxSys::tickEnded(const QString& status)
{
    m_view->ViewCtrlPanel(status);
    QCoreApplication::processEvents();
    const AccountingRun::Ended ended = m_run->end();
    m_md.PlanCount->end();
    m_md.Days->save();
    if (isNormalView()) {
        m_view->ViewCtrlLeft(QStringLiteral(" "), m_md.Time->OldConnect(), m_md.Time->strAcc_Sum());
        m_view->ViewCtrlRight(QStringLiteral(" "), providerTotalText(), telephoneTotalText());
        showVolume();
        m_view->ViewCtrlPanel(QStringLiteral("Ready"), timeOfDay(), dateToday());
    } else {
        m_view->ViewCtrlLeft(QStringLiteral(" "), kZeroTime);
    }
    m_view->cTmmResponce(QString());
    setIcon(kIconIdle);
    modifyTray(m_md.Time->OldConnect());
    const DateTime endMoment = now();
    m_EndText = endMoment.toText();
    m_md.Log->WriteConnLog(m_StartText, m_EndText);
    writeRecord(ended, m_startMoment, endMoment);
    m_tmrEntry.start();
    m_view->Refresh();
}

void AfxSys::tickWhole(const EndedConnection& ended)
{
    // The accounting counts up to now: the connection is counted for as
    // long as the layer saw it up, its end moved to this tick (the layer read
    // the end at most a tick ago, unless the tick itself was held).
    const std::int64_t upSeconds = (ended.upMsAgo - ended.endedMsAgo + 500) / 1000;
    m_run->start(static_cast<double>(upSeconds) * 1000);
    m_md.PlanCount->start(ended.entryName);
    m_startMoment = now().addSeconds(-upSeconds);
    m_StartText = m_startMoment.toText();
    tickEnded(QStringLiteral(" 切断"));
}

void AfxSys::writeRecord(const AccountingRun::Ended& ended, DateTime start, DateTime end)
{
    const c_Time& time = *m_md.Time;
    const c_Volume& volume = *m_md.Volume;
    ConnRecord::Row row;
    // The moments are those the log took; the seconds are the time counted, as
    // the log's 今回時間, which holds half the dialling time before the start.
    row.start = start;
    row.end = end;
    row.seconds = time.OldSeconds();
    row.entry = m_md.Ras->Entry();
    if (volume.PrevKnown()) {
        row.receivedBytes = volume.RecvPrev();
        row.sentBytes = volume.SentPrev();
    }
    row.telephoneYen = ended.telephone;
    row.providerYen = ended.provider;
    // After the connection log, whose checks settle the path beside which it lies.
    if (volume.RecordOn())
        ConnRecordWriter::append(row, m_md.AppOptions.LogFN, m_md.boxReporter());
}

void AfxSys::tickIdle()
{
    const DateTime moment = now(); // the time and the date of one moment
    m_view->ViewCtrlPanel(kNotConnected, moment.toHourMinute(), moment.toDateText());
    modifyTray(QStringLiteral("未接続 // 累計時間：") + m_md.Time->strAcc_Sum());
    m_run->idle();
}
