/*
 * Builds the general, browser and log pages of the options dialog and moves their settings between
 * the widgets, the AppOptionsRecord and the c_ShellExec of the OptionsContext. LoadOptions and
 * ApplyOptions pair check boxes with record fields in the same way; m_chkOption is indexed by
 * field, not by place on the page. The pop-up boxes and the log file chooser write the record as
 * soon as they are used, and the start-page box is corrected on a click and on leaving. Other
 * buttons register the program for log-on start and, after a confirmation, call TELLogDraw and
 * PRBLogDraw on c_Log.
 */
#include "ui/OptionsGeneralPages.h"

#include "common/Twips.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "core/SettingsStore.h"
#include "log/c_Log.h"
#include "platform/MessageBoxService.h"
#include "shell/ShellPresets.h"
#include "shell/c_ShellExec.h"
#include "ui/FileDialog.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFrame.h"
#include "ui/vx3defmd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Pairs of description and pattern separated by '|', in the form given to FileDialog through
// setFilter.
const QString kLogFilter =
    QStringLiteral("テキストファイル，ログファイル(*.txt,*.log)|*.txt;*.log|(*.*)|*.*");

} // namespace

OptionsGeneralPages::OptionsGeneralPages(OptionsContext& context, const OptionsBuild& build,
                                         QWidget* general, QWidget* browser, QWidget* log)
    : m_context(context)
{
    // All three pages are built before the connections below, because the boxes of m_chkOption are
    // made on both the general and log pages.
    buildGeneral(build, general);
    buildBrowser(build, browser);
    buildLog(build, log);
    for (QCheckBox* box : m_chkOption)
        connect(box, &QCheckBox::clicked, this, &OptionsGeneralPages::changed);
    connect(m_chkNotify, &QCheckBox::clicked, this, &OptionsGeneralPages::changed);
    // The pop-up boxes go to chkTELEHO_Click, which writes the record and then emits changed
    // itself.
    for (int i = 0; i < 2; ++i)
        connect(m_chkTELEHO[i], &QCheckBox::clicked, this, [this, i] { chkTELEHO_Click(i); });
    for (OptionsTextBox* box : {m_txtLog, m_txtStart})
        connect(box, &OptionsTextBox::keyTyped, this, &OptionsGeneralPages::changed);
}

void OptionsGeneralPages::buildGeneral(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa0", "Tessa Option", 0, 0, 4740, 1680);
    // Each entry names the m_chkOption index its box fills, so the boxes appear in this order
    // while the indexes follow the record fields in LoadOptions.
    const struct {
        int index;
        const char* text;
    } options[] = {{3, "常に手前に表示"},
                   {2, "IPアドレス，LocalHostNameのチェック＆表示を有効にする"},
                   {5, "起動後はタスクトレイへ入れる"},
                   {0, "接続後はタスクトレイへ入れる"},
                   {7, "起動時のスプラッシュを表示しない"}};
    int top = 240;
    for (const auto& o : options) {
        m_chkOption[o.index] = b.check(f, QStringLiteral("chkOption%1").arg(o.index),
                                       QString::fromUtf8(o.text), 120, top);
        // The boxes stand 270 twips apart, from 240 down to 1320.
        top += 270;
    }
    f = b.frame(page, "fraTessa1", QString(), 0, 1740, 4740, 1260);
    m_chkOption[6] = b.check(f, "chkOption6", "ログインユーザー名別設定を使う", 120, 240);
    // Empty until LoadUserName fills it.
    m_lblUser = b.label(f, QString(), 360, 540, "lbl18");
    b.label(f, "（回線が同じ時は使わない方が便利だと思う）", 360, 840, "lbl19");

    // How the notices that ask nothing are shown: boxes, or desktop notifications.
    f = b.frame(page, "fraTessa2", "ポップアップ", 4800, 0, 2505, 1110);
    m_chkTELEHO[0] = b.check(f, "chkTELEHO0", "固定料金時間を知らせる", 120, 240);
    m_chkTELEHO[1] = b.check(f, "chkTELEHO1", "テレホ時間を知らせる", 120, 510);
    m_chkNotify = b.check(f, "chkNotify", "デスクトップ通知を使う", 120, 780);
    f = b.frame(page, "fraTessa3", "簡易表示", 4800, 1170, 2505, 840);
    m_chkEasy[0] = b.check(f, "chkEasy0", "起動時から簡易表示を使う", 120, 240);
    m_chkEasy[1] = b.check(f, "chkEasy1", "接続感知時に簡易表示へ", 120, 510);

    QPushButton* link = b.button(page, "cmdLink", "StartUpに登録", 5280, 2220, 1860);
    connect(link, &QPushButton::clicked, this, [this] {
        // registerStartUp is a std::function and may be empty, and then the button does nothing.
        if (m_context.registerStartUp)
            m_context.registerStartUp(QStringLiteral("Tessaline"));
    });
    QPushButton* erase = b.button(page, "cmdErase", "累積時間のクリア", 5280, 2700, 1860);
    connect(erase, &QPushButton::clicked, this, &OptionsGeneralPages::cmdErase_Click);
}

void OptionsGeneralPages::buildBrowser(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa4", "ブラウザ起動時の初期ページ", 0, 0, 7305, 1500);
    m_combo = new QComboBox(f);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    // NoInsert keeps typed text out of the list; only the text box below is saved, so the combo's
    // own text never reaches ApplyOptions.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItems(ShellPresets::kStartPages);
    m_combo->setGeometry(Twips::rect(120, 270, 7065, 330));
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_txtStart->setText(QStringLiteral("http://") + m_combo->itemText(index));
        emit changed();
    });
    m_txtStart = new OptionsTextBox(f, "txt1", OptionsTextBox::Kind::Free);
    m_txtStart->setGeometry(Twips::rect(120, 690, 7065, 300));
    // A click runs the entering rule, and leaving the box runs the leaving rule, which may put the
    // default page in.
    connect(m_txtStart, &OptionsTextBox::clicked, this, [this] { fixStartPage(false); });
    connect(m_txtStart, &OptionsTextBox::left, this, [this] { fixStartPage(true); });
    b.label(f, "ComboBoxから選択するか，直接入力することもできます。", 120, 1110, "lbl20");

    f = b.frame(page, "fraTessa5", "オプション機能", 0, 1620, 7305, 660);
    m_chkShellExec = b.check(f, "chkShellExec0",
                             "ネスケの Navigator/Messenger 種類別起動に対応させる", 120, 270);
}

void OptionsGeneralPages::buildLog(const OptionsBuild& b, QWidget* page)
{
    QWidget* outer = b.frame(page, "fraTessa6", "ログ機能関連", 0, 0, 7305, 1980);
    QWidget* f = b.frame(outer, "fraTessa7", QString(), 120, 210, 7065, 1080);
    m_chkOption[1] = b.check(f, "chkOption1", "接続毎のログを保存する", 120, 240);
    m_txtLog = new OptionsTextBox(f, "txt0", OptionsTextBox::Kind::Free);
    // The text box gets its width before row, because row places items by their current width.
    m_txtLog->resize(Twips::size(4800, OptionsBuild::kBoxHeight));
    // Made at 0,0; row moves it beside the caption and the text box.
    auto* browse = b.button(f, "cmd", "...", 0, 0, 450, OptionsBuild::kBoxHeight);
    b.row(f, 120, 600, {QStringLiteral("保存先ﾌｧｲﾙ名"), m_txtLog, browse});
    connect(browse, &QPushButton::clicked, this, &OptionsGeneralPages::cmd_Click);
    m_chkOption[4] = b.check(outer, "chkOption4", "毎月の累計・回数履歴を保存する", 240, 1440);
}

void OptionsGeneralPages::LoadOptions()
{
    const AppOptionsRecord& o = m_context.AppOptions;
    // Box indexes map to record fields, and ApplyOptions uses the same mapping, so a change must
    // be made in both.
    m_chkOption[7]->setChecked(o.Splash);
    m_chkOption[1]->setChecked(o.Log);
    m_txtLog->setText(o.LogFN);
    m_chkOption[2]->setChecked(o.GetIP);
    m_chkOption[3]->setChecked(o.WndPos);
    m_chkOption[4]->setChecked(o.MnthLog);
    m_chkOption[5]->setChecked(o.StartUp);
    m_chkOption[0]->setChecked(o.Connect);
    m_chkOption[6]->setChecked(o.UserDEF);
    m_chkTELEHO[0]->setChecked(o.P_Pop);
    m_chkTELEHO[1]->setChecked(o.T_Pop);
    m_chkNotify->setChecked(o.Notify);
    m_chkEasy[0]->setChecked(o.Start);
    m_chkEasy[1]->setChecked(o.AutoE);
    const c_ShellExec& shell = m_context.ShellExec;
    m_txtStart->setText(shell.BrowseAddress());
    // The address goes into the text box, which is what is saved, and also into the combo's edit
    // field.
    m_combo->setEditText(shell.BrowseAddress());
    m_chkShellExec->setChecked(shell.NetscapeFlagSupport());
}

void OptionsGeneralPages::LoadUserName()
{
    m_lblUser->setText(QStringLiteral("現在のユーザー名は [") + m_context.Store.GetLoginUser() +
                       QStringLiteral("]です。"));
    // The label was made with no text, so it is resized to fit the new text.
    m_lblUser->adjustSize();
}

void OptionsGeneralPages::ApplyOptions()
{
    AppOptionsRecord& o = m_context.AppOptions;
    o.Splash = m_chkOption[7]->isChecked();
    o.Log = m_chkOption[1]->isChecked();
    o.LogFN = m_txtLog->text();
    o.GetIP = m_chkOption[2]->isChecked();
    o.WndPos = m_chkOption[3]->isChecked();
    o.MnthLog = m_chkOption[4]->isChecked();
    o.StartUp = m_chkOption[5]->isChecked();
    o.Connect = m_chkOption[0]->isChecked();
    o.UserDEF = m_chkOption[6]->isChecked();
    o.P_Pop = m_chkTELEHO[0]->isChecked();
    o.T_Pop = m_chkTELEHO[1]->isChecked();
    o.Notify = m_chkNotify->isChecked();
    o.Start = m_chkEasy[0]->isChecked();
    o.AutoE = m_chkEasy[1]->isChecked();
    // An empty start page becomes the default, both in the box and in c_ShellExec.
    if (m_txtStart->text().isEmpty())
        m_txtStart->setText(ShellPresets::defaultStartPage());
    c_ShellExec& shell = m_context.ShellExec;
    shell.set_BrowseAddress(m_txtStart->text());
    shell.set_NetscapeFlagSupport(m_chkShellExec->isChecked());
}

void OptionsGeneralPages::chkTELEHO_Click(int index)
{
    // The pop-up announcements change at once, not on OK.
    AppOptionsRecord& o = m_context.AppOptions;
    (index == 0 ? o.P_Pop : o.T_Pop) = m_chkTELEHO[index]->isChecked();
    emit changed();
}

void OptionsGeneralPages::cmdErase_Click()
{
    const int answer = vx3defmd::ApiMsgBox(
        m_context.MessageBoxes,
        QStringLiteral("現在までの積算値を全てクリアします。\r\nよろしいですか？"),
        MessageBoxService::YesNo | MessageBoxService::Information);
    // Any answer but Yes leaves the logs untouched.
    if (answer != MessageBoxService::Yes)
        return;
    m_context.Log.TELLogDraw();
    m_context.Log.PRBLogDraw();
}

void OptionsGeneralPages::cmd_Click()
{
    FileDialog chooser(m_context.files);
    chooser.setHwndOwner(m_txtLog->window());
    // With cancelling reported, Canceled afterwards tells a dialog closed without a choice from a
    // chosen file.
    chooser.setCancelError(true);
    chooser.setDialogTitle(QStringLiteral("ログの書き込み先"));
    chooser.setFilter(kLogFilter);
    chooser.setFilterIndex(0);
    chooser.setInitDir(m_context.Store.GetAppDir());
    chooser.ShowOpen();
    // The chosen name goes into the record at once as well as into the box; changed is emitted
    // even when the dialog was cancelled.
    if (!chooser.Canceled()) {
        m_context.AppOptions.LogFN = chooser.FileName();
        m_txtLog->setText(chooser.FileName());
    }
    emit changed();
}

// A click into an empty box offers "http://" to type after; leaving it empty,
// also by OK or Apply, which take the focus first, gives the default page.
void OptionsGeneralPages::fixStartPage(bool leaving)
{
    const QString typed = m_txtStart->text();
    const QString fixed = leaving
                              ? OptionsRules::startPageLeft(typed, ShellPresets::defaultStartPage())
                              : OptionsRules::startPage(typed);
    // The box is set only when the rule changed the text.
    if (fixed != typed)
        m_txtStart->setText(fixed);
}
