/*
 * Carries out the two command-line answers. history reads a folder's settings and files into
 * HistoryData and prints its months or connections as CSV, JSON or text; status only relays what a
 * running instance reports. Both ask the running instance through InstanceChannel with the same
 * time limit. In history, the live month replaces the stored month in progress before any plan is
 * chosen, so forPlan and HistoryData::load work on it. Errors go to standard error as one line
 * each and set the exit status, while problems with the files are printed and still end in 0.
 */
#include "history/HistoryCommand.h"

#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "history/HistoryData.h"
#include "history/HistoryExport.h"
#include "history/HistorySettings.h"
#include "history/StatusReport.h"
#include "log/ConnRecord.h"
#include "platform/InstanceChannel.h"
#include "platform/ini/IniProfile.h"
#include "platform/system/PosixUserInfo.h"
#include "platform/system/SystemClock.h"

#include <QFileInfo>
#include <cstdio>

namespace HistoryCommand {

namespace {

// Milliseconds passed to each channel.ask as its waiting limit.
constexpr int kAskMs = 2000;

// Flushed on each call, so lines on standard error and output on standard output appear in the
// order the calls were made.
void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The connections as CSV, written a piece at a time: the whole text of
// 100,000 records would be as large again as the file they came from.
void writeRecords(const std::vector<ConnectionRecord>& connections)
{
    // A piece is written once it reaches 256 KiB; the extra 1024 reserved bytes give room for the
    // line that takes it past that size.
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray piece = ConnRecord::header();
    piece.reserve(kPiece + 1024);
    for (const ConnectionRecord& c : connections) {
        ConnRecord::appendLine(piece, c);
        if (piece.size() >= kPiece) {
            std::fwrite(piece.constData(), 1, static_cast<size_t>(piece.size()), stdout);
            piece.resize(0);
        }
    }
    // The last piece goes through write so that stdout is flushed; with no connections it is only
    // the header.
    write(stdout, piece);
}

bool sameFolder(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing folders never
    // count as the same, although their empty paths would compare equal.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The month in progress of the Tessa that runs on appDir, as it stands now.
std::optional<MonthRecord> liveMonth(const QString& appDir, InstanceChannel& channel)
{
    const std::optional<QByteArray> answer = channel.ask(QStringLiteral("status"), kAskMs);
    const std::optional<StatusReport> report =
        answer ? StatusReport::fromJson(*answer) : std::nullopt;
    // If the answer does not parse, or comes from an instance running on another folder, the
    // stored month is kept.
    if (!report || !sameFolder(report->home, appDir))
        return std::nullopt;
    return report->monthRecord();
}

} // namespace

int history(Format format, bool connections, const QString& appDir, InstanceChannel& channel,
            const QString& plan)
{
    if (!QFileInfo(appDir).isDir()) {
        write(stderr, "tessa: the folder " + QFile::encodeName(appDir) + " does not exist\n");
        return kNoFolder;
    }
    IniProfile profile(Codepage::fromEnvironment(appDir));
    AppOptionsRecord options;
    SettingsStore store(profile, appDir, PosixUserInfo().loginName(), options.UserDEF);
    options.load(store);
    HistorySettings settings =
        HistorySettings::read(store, options, profile.codepage(), SystemClock().now());
    if (std::optional<MonthRecord> live = liveMonth(appDir, channel)) {
        // The running Tessa answers for the first plan; the later plans'
        // months are those it last saved.
        live->laterPlans = settings.current.laterPlans;
        settings.current = *live;
        // The base fee the running Tessa adds, which may be newer than the
        // stored one: the closed months get the same.
        settings.providerBaseYen =
            static_cast<std::int32_t>(*live->providerWithBaseYen - *live->providerYen);
    }
    // The lookup takes a name or a number. When nothing matches, the labels of every plan are
    // listed so the user can pick one.
    if (!plan.isEmpty()) {
        const std::optional<int> index = settings.findPlan(plan);
        if (!index) {
            QStringList names;
            for (const Plan& p : settings.plans.plans)
                names << HistorySettings::planLabel(p);
            write(stderr, QStringLiteral("tessa: no plan is named \"%1\" (the plans: %2)\n")
                              .arg(plan, names.join(QStringLiteral(", ")))
                              .toUtf8());
            return kNoPlan;
        }
        // The settings are narrowed only after the live month was merged, so forPlan works on them
        // as they stand now.
        settings = settings.forPlan(*index);
    }
    const HistoryData data = HistoryData::load(settings, connections);
    for (const QString& problem : data.problems)
        write(stderr, "tessa: " + problem.toUtf8() + '\n');
    // Only CSV connections are streamed. Every other form is built whole and written in one call.
    switch (format) {
    case Format::Csv:
        if (connections)
            writeRecords(data.connections);
        else
            write(stdout, HistoryExport::monthsCsv(data.months));
        break;
    case Format::Json:
        write(stdout, connections ? HistoryExport::connectionsJson(data.connections)
                                  : HistoryExport::monthsJson(data.months));
        break;
    case Format::Text:
        write(stdout, (connections ? HistoryExport::connectionsText(data.connections)
                                   : HistoryExport::monthsText(data.months))
                          .toUtf8());
        break;
    }
    return 0;
}

int status(bool json, InstanceChannel& channel)
{
    const std::optional<QByteArray> answer = channel.ask(QStringLiteral("status"), kAskMs);
    const std::optional<StatusReport> report =
        answer ? StatusReport::fromJson(*answer) : std::nullopt;
    if (!report) {
        write(stderr, "tessa: no running Tessa answered\n");
        return kNoInstance;
    }
    // With json, the instance's own answer is passed on unchanged, but only after it parsed as a
    // StatusReport.
    write(stdout, json ? *answer + '\n' : report->text().toUtf8());
    return 0;
}

} // namespace HistoryCommand
