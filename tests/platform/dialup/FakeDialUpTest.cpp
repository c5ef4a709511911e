/*
 * Runs one set of typed gtest cases against three dial-up layers, so that each keeps the same
 * rules for handles, listing and ending: the fake, a scripted line on a fake clock, and the pppd
 * reader over a /proc tree built in a temporary folder. Each Layer subclass starts with a
 * connection of entry A, and its end() ends that connection in its own way: a direct drop, a clock
 * step to the script's gone line, or removal of the process folder plus a clock step. The last
 * test checks the fake's own hang-up settings.
 */
#include "fakes/FakeDialUp.h"
#include "fakes/FakeClock.h"
#include "platform/dialup/ScriptedDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What every dial-up layer must do alike, so that tests on the fake hold for
// the real ones. Each layer starts with one connection, of entry "A", which
// ends when told.
class Layer {
public:
    virtual ~Layer() = default;
    virtual DialUpService& service() = 0;
    virtual void end() = 0;
    DialUpHandle handleOfA()
    {
        std::vector<DialUpConnection> list;
        service().enumConnections(list);
        // Gives 0 when nothing is listed, when more than one connection shows, or when the entry
        // is not A, so the ASSERT_NE in the first test stops on a layer that did not start as
        // expected.
        return list.size() == 1 && list[0].entryName == u"A" ? list[0].handle : 0;
    }
};

class FakeLayer final : public Layer {
public:
    // end() drops handle 7, so the two numbers must agree.
    FakeLayer() { fake.setConnection(7, QStringLiteral("A"), 8192); }
    DialUpService& service() override { return fake; }
    void end() override { fake.drop(7); }
    FakeDialUp fake;
};

class ScriptedLayer final : public Layer {
public:
    ScriptedLayer()
    {
        QString error;
        // The script brings A up in state 8192 at second 0 and ends it at second 5, and end()
        // advances the clock by exactly those 5 seconds.
        line = std::make_unique<ScriptedDialUp>(
            clock, *DialUpScript::parse("entry A\nat 0 8192 A\nat 5 gone A\n", {}, error));
    }
    DialUpService& service() override { return *line; }
    void end() override { clock.advanceSeconds(5); }
    FakeClock clock;
    std::unique_ptr<ScriptedDialUp> line;
};

class PppdLayer final : public Layer {
public:
    PppdLayer()
    {
        // comm, a NUL-separated cmdline "pppd call A", stat and a status of uid 0 under pid 4242
        // are what the layer reads to list a connection of entry A.
        QDir().mkpath(root.filePath(QStringLiteral("proc/4242")));
        write("comm", "pppd\n");
        // The length 12 keeps the embedded NULs; a QByteArray built from the literal alone would
        // stop at the first one.
        write("cmdline", QByteArray("pppd\0call\0A\0", 12));
        write("stat", "4242 (pppd) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 99 1 1\n");
        write("status", "Name:\tpppd\nUid:\t0\t0\t0\t0\n");
        line = std::make_unique<PppdDialUp>(
            clock, PppdDialUp::Paths{root.filePath(QStringLiteral("peers")),
                                     {root.filePath(QStringLiteral("run"))},
                                     root.filePath(QStringLiteral("proc"))});
    }
    void write(const char* name, const QByteArray& contents)
    {
        QFile file(root.filePath(QStringLiteral("proc/4242/")) + QString::fromUtf8(name));
        // If the open fails nothing is written, and handleOfA then returns 0.
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }
    DialUpService& service() override { return *line; }
    void end() override
    {
        QDir(root.filePath(QStringLiteral("proc/4242"))).removeRecursively();
        // Removing the folder alone is not enough: the clock is moved on by kSnapshotMs so the
        // layer's next reading reflects the removal.
        clock.advanceMs(PppdDialUp::kSnapshotMs);
    }
    QTemporaryDir root;
    FakeClock clock;
    std::unique_ptr<PppdDialUp> line;
};

template <typename T> class DialUpContract : public ::testing::Test {
protected:
    T layer;
};

using Layers = ::testing::Types<FakeLayer, ScriptedLayer, PppdLayer>;
TYPED_TEST_SUITE(DialUpContract, Layers);

TYPED_TEST(DialUpContract, AnEndedConnectionIsGoneEverywhere)
{
    const DialUpHandle handle = this->layer.handleOfA();
    ASSERT_NE(handle, 0u);
    DialUpStatus status;
    EXPECT_EQ(this->layer.service().readStatus(handle, status), 0);
    this->layer.end();
    // The list starts with a stale entry to check that enumConnections replaces the contents
    // instead of appending to them.
    std::vector<DialUpConnection> list{{QStringLiteral("stale"), 99}};
    EXPECT_EQ(this->layer.service().enumConnections(list), 0);
    EXPECT_TRUE(list.empty());
    // The handle that was valid before end() must now be refused by readStatus and hangUp alike.
    EXPECT_EQ(this->layer.service().readStatus(handle, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(this->layer.service().hangUp(handle), DialUpCode::kInvalidHandle);
}

TYPED_TEST(DialUpContract, NoHandleIsRefused)
{
    DialUpStatus status;
    EXPECT_EQ(this->layer.service().readStatus(0, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(this->layer.service().hangUp(0), DialUpCode::kInvalidHandle);
    // Code 0 has no text, while 600 and 12345 both give some.
    EXPECT_TRUE(this->layer.service().errorText(0).isEmpty());
    EXPECT_FALSE(this->layer.service().errorText(600).isEmpty());
    EXPECT_FALSE(this->layer.service().errorText(12345).isEmpty());
}

TEST(FakeDialUp, RecordsHangUpsAndCanKeepTheLineUp)
{
    FakeDialUp fake;
    fake.setConnection(3, QStringLiteral("A"), 8192);
    // With drops off, hangUp returns the set result 5 and the connection stays readable; with
    // drops on and result 0 it goes. hangUps records every call in order, whatever it returned,
    // hence {3, 3}.
    fake.setHangUpDrops(false);
    fake.setHangUpResult(5);
    EXPECT_EQ(fake.hangUp(3), 5);
    DialUpStatus status;
    EXPECT_EQ(fake.readStatus(3, status), 0);
    fake.setHangUpDrops(true);
    fake.setHangUpResult(0);
    EXPECT_EQ(fake.hangUp(3), 0);
    EXPECT_EQ(fake.readStatus(3, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(fake.hangUps, (std::vector<DialUpHandle>{3, 3}));
}

} // namespace
