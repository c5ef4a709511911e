/*
 * Lets the volume page choose which connections count as metered, through a window built once in
 * the constructor and reopened by the page's button. LoadOptions copies the stored switch and
 * profile list into m_follow and m_links. showWindow shows that copy, and takeWindow writes the
 * window's OK back into it, emitting changed only when something differs. ApplyOptions stores the
 * copy and hands the resulting choice to the dial-up layer. Cancel or closing the window leaves
 * the copy alone.
 */
#include "ui/OptionsMeteredLinks.h"

#include "common/Twips.h"
#include "core/AppOptions.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Shown under the list when listLinkProfiles reports NetworkManager absent; the label is emptied
// otherwise.
const QString kNoNetworkManager = QStringLiteral("NetworkManager が見つかりません。");

// The profiles' uuids, sorted: the id is only shown, and NetworkManager's
// may have changed since it was stored.
QStringList uuidsOf(const std::vector<LinkProfile>& profiles)
{
    QStringList uuids;
    for (const LinkProfile& p : profiles)
        uuids.append(p.uuid);
    // Sorting makes two lists compare as sets, so takeWindow sees profiles A,B and B,A as the same
    // choice and reordering alone never enables Apply.
    uuids.sort();
    return uuids;
}

} // namespace

OptionsMeteredLinks::OptionsMeteredLinks(OptionsContext& context, const OptionsBuild& b,
                                         QWidget* parent, int left, int top)
    : QObject(parent), m_context(context)
{
    auto* open = b.button(parent, QStringLiteral("cmdVolLinks"), QStringLiteral("従量回線…"), left,
                          top, 1125);
    // The window is built once here and reused by every showWindow, so the ticks are reset from
    // m_links on each opening rather than kept from the last one.
    build(b, parent);
    connect(open, &QPushButton::clicked, this, &OptionsMeteredLinks::showWindow);
}

void OptionsMeteredLinks::build(const OptionsBuild& b, QWidget* parent)
{
    m_window = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("frmVolLinks"));
    m_window->setWindowTitle(QStringLiteral("従量制の回線"));
    m_window->setFont(b.font());
    m_window->setFixedSize(Twips::size(5100, 3420));
    m_chkVolNm = b.check(m_window, QStringLiteral("chkVolNm"),
                         QStringLiteral("NetworkManager が従量制と判断した接続も数える"), 120, 120);
    b.label(m_window, QStringLiteral("従量制として数える Wi-Fi・有線の接続:"), 120, 540);
    m_lstVolLinks = new QListWidget(m_window);
    m_lstVolLinks->setObjectName(QStringLiteral("lstVolLinks"));
    m_lstVolLinks->setGeometry(Twips::rect(120, 810, 4860, 1860));
    m_lblVolLinks = b.label(m_window, QString(), 120, 2700, QStringLiteral("lblVolLinks"));
    auto* ok = b.button(m_window, QStringLiteral("cmdVolLinksOK"), QStringLiteral("&OK"), 2460,
                        2970, 1200);
    ok->setDefault(true);
    auto* cancel = b.button(m_window, QStringLiteral("cmdVolLinksCancel"),
                            QStringLiteral("&Cancel"), 3780, 2970, 1200);
    connect(ok, &QPushButton::clicked, m_window, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, m_window, &QDialog::reject);
    // Only accepted reaches takeWindow; reject leaves m_follow and m_links as they were.
    connect(m_window, &QDialog::accepted, this, &OptionsMeteredLinks::takeWindow);
}

void OptionsMeteredLinks::LoadOptions()
{
    m_follow = m_context.AppOptions.NmMetered;
    m_links = m_context.AppOptions.MeteredLinks;
}

void OptionsMeteredLinks::ApplyOptions()
{
    m_context.AppOptions.NmMetered = m_follow;
    m_context.AppOptions.MeteredLinks = m_links;
    m_context.dialUp.setMeteredChoice(m_context.AppOptions.meteredChoice());
}

void OptionsMeteredLinks::showWindow()
{
    m_chkVolNm->setChecked(m_follow);
    std::vector<LinkProfile> offered;
    const bool present = m_context.dialUp.listLinkProfiles(offered);
    // A chosen profile NetworkManager does not show now stays, so that it
    // can be taken off.
    const QStringList chosen = uuidsOf(m_links);
    const QStringList shown = uuidsOf(offered);
    // Profiles NetworkManager offers come first in its order, then chosen ones it lacks, in
    // m_links order: offered X,Y with chosen Y,Z lists X,Y,Z, with Y and Z ticked.
    for (const LinkProfile& link : m_links) {
        if (!shown.contains(link.uuid))
            offered.push_back(link);
    }
    m_lstVolLinks->clear();
    for (const LinkProfile& p : offered) {
        auto* item = new QListWidgetItem(p.id, m_lstVolLinks);
        item->setData(Qt::UserRole, p.uuid);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(chosen.contains(p.uuid) ? Qt::Checked : Qt::Unchecked);
    }
    // The list is filled even without NetworkManager, so earlier choices stay visible though they
    // take no clicks.
    m_lstVolLinks->setEnabled(present);
    m_lblVolLinks->setText(present ? QString() : kNoNetworkManager);
    m_lblVolLinks->adjustSize();
    // Not exec(): the options dialog's own loop goes on, as with its other boxes.
    m_window->open();
}

void OptionsMeteredLinks::takeWindow()
{
    const bool follow = m_chkVolNm->isChecked();
    std::vector<LinkProfile> links;
    for (int i = 0; i < m_lstVolLinks->count(); ++i) {
        const QListWidgetItem* item = m_lstVolLinks->item(i);
        if (item->checkState() == Qt::Checked)
            links.push_back({item->data(Qt::UserRole).toString(), item->text()});
    }
    // With the switch unchanged and the same set of uuids there is nothing to keep, and Apply
    // stays as it is.
    if (follow == m_follow && uuidsOf(links) == uuidsOf(m_links))
        return;
    m_follow = follow;
    m_links = std::move(links);
    emit changed();
}
