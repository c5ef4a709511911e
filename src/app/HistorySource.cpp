/*
 * Builds the history's settings from the stored files, then replaces the closing rules and the
 * current month's totals with the live objects' values.
 */
#include "app/HistorySource.h"

#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "app/MdMain.h"
#include "history/HistorySettings.h"
#include "log/c_Log.h"
#include "platform/Clock.h"
#include "platform/ProfileService.h"

namespace HistorySource {

HistorySettings live(const MdMain& md)
{
    const DateTime now = md.platform.clock.now();
    HistorySettings s =
        HistorySettings::read(*md.Store, md.AppOptions, md.platform.profile.textCodepage(), now);
    const c_Log& log = *md.Log;
    s.telephonePeriod = BillingPeriod(log.TELCloseisLastDay(), log.TELCloseDay());
    s.providerPeriod = BillingPeriod(log.PRBCloseisLastDay(), log.PRBCloseDay());
    // The time period follows the telephone closing when the log's flag is set, otherwise the
    // provider's; the current month is then named by that period from the log's last check date.
    s.timePeriod = log.TimeSumCloseFlag() ? s.telephonePeriod : s.providerPeriod;
    s.providerBaseYen = md.CostPRB->cc_PRBBaseCost();
    MonthRecord& m = s.current;
    m.month = s.timePeriod.month(log.lastCheckDate());
    m.seconds = md.Time->AccSumSeconds();
    m.count = md.Time->FinishedCount();
    m.telephoneYen = md.CostTEL->TEL_SumCost();
    m.providerYen = md.CostPRB->PRB_SumCost();
    // Without a volume counter the volume fields keep what the read gave; without a volume plan
    // the volume charge is 0.
    if (md.Volume) {
        s.volumePeriod = BillingPeriod(md.Volume->CloseIsLastDay(), md.Volume->CloseDay());
        m.receivedBytes = md.Volume->RecvMonth();
        m.sentBytes = md.Volume->SentMonth();
        m.volumeYen = md.CostVOL ? md.CostVOL->VOL_Cost(md.Volume->MonthBytes()) : 0;
    }
    return s;
}

} // namespace HistorySource
