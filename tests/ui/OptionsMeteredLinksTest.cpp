// The metered links of the volume page: NetworkManager's Wi-Fi and Ethernet
// profiles offered with a box each, and the switch for NetworkManager's own
// judgement, kept by the page until OK or Apply and handed to the dial-up layer.
#include "OptionsFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>

namespace {

const QString kFile = QStringLiteral("/app/tsDef.ini");

// The list's rows as "id" or "[x] id".
QStringList rows(QListWidget& list)
{
    QStringList shown;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        shown << (item->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QString()) +
                     item->text();
    }
    return shown;
}

class MeteredLinksPage : public OptionsFixture {
protected:
    // The options dialog on the volume page, the links' window open.
    std::unique_ptr<frmOptions> openLinks()
    {
        auto d = open();
        d->selectPage(frmOptions::kVolumePage);
        click(*d, "cmdVolLinks");
        return d;
    }
    static QListWidget& list(frmOptions& d) { return *find<QListWidget>(d, "lstVolLinks"); }
    static void tick(frmOptions& d, const QString& id)
    {
        const auto items = list(d).findItems(id, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << id.toStdString();
        items.front()->setCheckState(items.front()->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                : Qt::Checked);
    }
    QString stored(const char* key)
    {
        return fake.profile.read(kFile, QStringLiteral("CVLINK"), QString::fromLatin1(key),
                                 QStringLiteral("<missing>"));
    }
    const std::vector<LinkProfile> offered{{QStringLiteral("u-2"), QStringLiteral("Dock")},
                                           {QStringLiteral("u-1"), QStringLiteral("ホテル")}};
};

TEST_F(MeteredLinksPage, TickingAProfileEnablesApplyAndStoresItsKey)
{
    fake.dialUp.setLinkProfiles(offered);
    start();
    ASSERT_FALSE(fake.dialUp.meteredChoices.empty()) << "told at start-up";
    EXPECT_EQ(fake.dialUp.meteredChoices.back(), (MeteredChoice{true, {}}));
    auto d = openLinks();
    EXPECT_TRUE(find<QDialog>(*d, "frmVolLinks")->isVisible());
    EXPECT_EQ(rows(list(*d)), (QStringList{QStringLiteral("Dock"), QStringLiteral("ホテル")}));
    EXPECT_TRUE(list(*d).isEnabled());
    EXPECT_TRUE(checked(*d, "chkVolNm"));
    EXPECT_FALSE(applyEnabled(*d));

    tick(*d, QStringLiteral("ホテル"));
    EXPECT_FALSE(applyEnabled(*d)) << "not before the window's OK";
    click(*d, "cmdVolLinksOK");
    EXPECT_FALSE(find<QDialog>(*d, "frmVolLinks")->isVisible());
    EXPECT_TRUE(applyEnabled(*d));
    EXPECT_TRUE(md->AppOptions.MeteredLinks.empty()) << "nothing changes before Apply";

    const std::size_t told = fake.dialUp.meteredChoices.size();
    click(*d, "cmdApply");
    const std::vector<LinkProfile> chosen{{QStringLiteral("u-1"), QStringLiteral("ホテル")}};
    EXPECT_EQ(md->AppOptions.MeteredLinks, chosen);
    ASSERT_EQ(fake.dialUp.meteredChoices.size(), told + 1);
    EXPECT_EQ(fake.dialUp.meteredChoices.back(), (MeteredChoice{true, {QStringLiteral("u-1")}}));
    md->AppOptionsSave();
    EXPECT_EQ(stored("Links"), QStringLiteral("u-1:ホテル"));
    EXPECT_EQ(stored("NmMetered"), QStringLiteral("<missing>")) << "the default is not written";
}

// The window's Cancel keeps the page's choice; its OK without a change, or
// with the same choice again, does not enable Apply.
TEST_F(MeteredLinksPage, CancelOrNoChangeLeavesApplyAlone)
{
    fake.dialUp.setLinkProfiles(offered);
    start("[CVLINK]\r\nLinks=u-1:ホテル\r\n");
    auto d = openLinks();
    EXPECT_EQ(rows(list(*d)), (QStringList{QStringLiteral("Dock"), QStringLiteral("[x] ホテル")}));
    tick(*d, QStringLiteral("Dock"));
    click(*d, "cmdVolLinksCancel");
    EXPECT_FALSE(applyEnabled(*d));
    click(*d, "cmdVolLinks");
    EXPECT_EQ(rows(list(*d)), (QStringList{QStringLiteral("Dock"), QStringLiteral("[x] ホテル")}));
    click(*d, "cmdVolLinksOK");
    EXPECT_FALSE(applyEnabled(*d));
}

// Switched off, NetworkManager's judgement is no longer followed, and the
// switch is stored. A file with the defaults keeps its bytes.
TEST_F(MeteredLinksPage, TheSwitchIsStoredOnlyOnceChosen)
{
    fake.dialUp.setLinkProfiles(offered);
    start("[FOPT]\r\nLog=True\r\n");
    auto d = openLinks();
    click(*d, "cmdVolLinksOK");
    click(*d, "cmdOK");
    md->AppOptionsSave();
    EXPECT_EQ(stored("NmMetered"), QStringLiteral("<missing>"));
    EXPECT_EQ(stored("Links"), QStringLiteral("<missing>"));

    auto again = openLinks();
    click(*again, "chkVolNm");
    click(*again, "cmdVolLinksOK");
    EXPECT_TRUE(applyEnabled(*again));
    click(*again, "cmdOK");
    EXPECT_FALSE(md->AppOptions.NmMetered);
    EXPECT_EQ(fake.dialUp.meteredChoices.back(), (MeteredChoice{false, {}}));
    md->AppOptionsSave();
    EXPECT_EQ(stored("NmMetered"), QStringLiteral("False"));
    d.reset();
    again.reset();
    start(fake.profile.files.value(kFile));
    EXPECT_EQ(fake.dialUp.meteredChoices.back(), (MeteredChoice{false, {}})) << "read back";
}

// Without NetworkManager the list says so and takes no clicks; a profile
// chosen before stays listed under its id.
TEST_F(MeteredLinksPage, WithoutNetworkManagerTheListSaysSoAndIsDisabled)
{
    fake.dialUp.setLinkProfiles(std::nullopt);
    start("[CVLINK]\r\nLinks=u-9:Old hotel\r\n");
    auto d = openLinks();
    EXPECT_EQ(rows(list(*d)), QStringList{QStringLiteral("[x] Old hotel")});
    EXPECT_FALSE(list(*d).isEnabled());
    EXPECT_EQ(find<QLabel>(*d, "lblVolLinks")->text(),
              QStringLiteral("NetworkManager が見つかりません。"));
}

// Like the charge pages, the page is locked while a connection is up.
TEST_F(MeteredLinksPage, LockedWhileConnected)
{
    start();
    auto d = open();
    md->IsConnect = true;
    d->selectPage(frmOptions::kVolumePage);
    EXPECT_FALSE(find(*d, "cmdVolLinks")->isEnabled());
}

} // namespace
