/*
 * Checks that a store of named texts and integers keeps what was saved through reopening, killed
 * writers, damaged files, missing write rights and a full disk. Values change in memory first and
 * reach the profile file on Save(), so tests usually save, close the store and open another on the
 * same path to see what really persisted. Work that kills a process or gives up its rights runs in
 * forked children, which answer through pipes or exit codes.
 */
#include "support/TestSupport.h"

#include "engine/platform/KeyValueStore.h"

#include "ChildProcess.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Engine;

namespace {

class KeyValueStoreTest : public testing::Test {
protected:
    void TearDown() override { Testing::CheckLoggedErrors(); }
    std::filesystem::path Profile() const { return temporary.File("profile.db"); }
    // Opens the same path each time, creating the profile if there is none. Tests let go of the
    // earlier store first, so that what they read comes from the file.
    std::unique_ptr<KeyValueStore> Reopen() { return KeyValueStore::Open(Profile()); }

    Testing::TemporaryFolder temporary;
};

TEST_F(KeyValueStoreTest, TextsAndIntegersComeBackAfterReopeningAsTheyWereSaved) {
    // The nul is added as a separate character because a plain literal would end there when turned
    // into a string. A store that measured texts by their terminator would lose "end".
    const std::string awkward = std::string("quote \" back\\slash \xC3\xA9t\xC3\xA9 nul") + '\0' + "end";
    {
        auto store = Reopen();
        EXPECT_TRUE(store->OpenProblem().empty()) << store->OpenProblem();
        store->SetText("v1_3_SoundVolume", R"({"$content":0.7,"$type":"System.Double"})");
        store->SetText("empty", "");
        store->SetText("awkward", awkward);
        store->SetInt("PrivacyPolicyAcceptedKey", 1);
        store->SetInt("lowest", std::numeric_limits<int64_t>::min());
        store->SetInt("highest", std::numeric_limits<int64_t>::max());
        store->SetText("gone", "x");
        ASSERT_TRUE(store->Save());
        // Deleted only after a save has written it, so the second save must remove a stored entry
        // rather than merely forget a pending one. The integer changed next likewise has to
        // replace its stored value.
        store->Delete("gone");
        store->SetInt("PrivacyPolicyAcceptedKey", 2);
        ASSERT_TRUE(store->Save());
        // Left unsaved on purpose: closing the store must not save by itself.
        store->SetText("never saved", "lost with the process");
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetText("v1_3_SoundVolume"), R"({"$content":0.7,"$type":"System.Double"})");
    EXPECT_EQ(store->GetText("empty"), "");
    EXPECT_TRUE(store->Has("empty"));
    EXPECT_EQ(store->GetText("awkward"), awkward);
    EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptedKey"), 2);
    EXPECT_EQ(store->GetInt("lowest"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store->GetInt("highest"), std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(store->Has("gone"));
    EXPECT_FALSE(store->Has("never saved"));
    // Each kind reads only as itself.
    EXPECT_EQ(store->GetInt("empty"), std::nullopt);
    // Asking for the wrong kind gives nothing, with no conversion of the number to text.
    EXPECT_EQ(store->GetText("highest"), std::nullopt);
    EXPECT_EQ(store->GetInt("missing", 6), 6);
    EXPECT_EQ(store->GetText("missing", "default"), "default");
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFileAtTheNextSaveAndLaterSetsSurvive) {
    {
        auto store = Reopen();
        store->SetText("a", "1");
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Save());
        store->DeleteAll();
        // The deletion is visible at once, before any save. The value set next belongs to the time
        // after it and must survive the same save.
        EXPECT_FALSE(store->Has("a"));
        store->SetInt("after", 3);
        ASSERT_TRUE(store->Save());
    }
    auto store = Reopen();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
}

TEST_F(KeyValueStoreTest, AKilledWriterLosesNoSaveThatItHadCompleted) {
    // The rounds share one profile, so each writer carries on from the counter that the previous
    // killed writer left.
    for (int round = 0; round < 8; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t writer = fork();
        if (writer == 0) {
            close(acks[0]);
            auto store = KeyValueStore::Open(Profile());
            int64_t next = store->GetInt("counter", 0);
            std::string padding(3000, char('a' + round)); // spans pages, so a save is several writes
            for (;; ++next) {
                // The counter and its item go into the same save. A stored counter of 5 therefore
                // promises item0 to item4, and a torn save would show up as a missing item.
                store->SetInt("counter", next + 1);
                store->SetText("item" + std::to_string(next), padding + std::to_string(next));
                if (!store->Save()) _exit(3);
                int64_t acknowledged = next + 1;
                // Sent only after Save() has succeeded, so a number in the pipe stands for a
                // completed save.
                if (write(acks[1], &acknowledged, sizeof acknowledged) != sizeof acknowledged) _exit(4);
            }
        }
        // The parent must drop its own writing end, or the draining read after the kill would
        // never see the end of the pipe.
        close(acks[1]);
        // The loop below takes 20 acknowledgements in round 0 and 20 + 7 * 37 = 279 in round 7.
        // After the kill, those still waiting in the pipe are read too, as they also stand for
        // completed saves.
        int64_t acknowledged = 0, value = 0;
        // Kill at a different point each round, while the writer is in full flow.
        for (int seen = 0; seen < 20 + round * 37 && read(acks[0], &value, sizeof value) == sizeof value; ++seen)
            acknowledged = value;
        kill(writer, SIGKILL);
        while (read(acks[0], &value, sizeof value) == sizeof value) acknowledged = value;
        close(acks[0]);
        int status = 0;
        waitpid(writer, &status, 0);
        // A writer that failed to save or acknowledge exits with 3 or 4 instead of dying of the
        // signal, which would make the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        auto store = Reopen();
        ASSERT_TRUE(store->OpenProblem().empty()) << store->OpenProblem();
        int64_t counter = store->GetInt("counter", 0);
        // The counter may be ahead: a writer killed between saving 51 and acknowledging it leaves
        // 51 in the file with 50 as the last number heard.
        EXPECT_GE(counter, acknowledged) << "round " << round;
        for (int64_t i = 0; i < counter; ++i) {
            std::optional<std::string> item = store->GetText("item" + std::to_string(i));
            ASSERT_TRUE(item) << "item " << i << " of " << counter;
            EXPECT_TRUE(item->ends_with(std::to_string(i)));
        }
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideUntouchedAndAFreshStoreWorks) {
    // Damage as it happens: not a profile at all, a profile cut short, a database of another shape.
    struct Damage {
        const char* What;
        std::function<void()> Make;
    } damages[] = {
        {"garbage",
         [&] { std::ofstream(Profile(), std::ios::binary) << "never a profile\n"
                                                          << std::string(5000, '\x7f'); }},
        {"cut short",
         [&] {
             {
                 auto store = Reopen();
                 // About 120,000 bytes of values, so cutting the file in half takes away real
                 // content. The store is closed before the cut.
                 for (int i = 0; i < 400; ++i) store->SetText("key" + std::to_string(i), std::string(300, 'v'));
                 ASSERT_TRUE(store->Save());
             }
             std::filesystem::resize_file(Profile(), std::filesystem::file_size(Profile()) / 2);
         }},
        {"another shape",
         [&] {
             {
                 auto store = Reopen();
                 store->SetInt("x", 1);
                 ASSERT_TRUE(store->Save());
             }
             sqlite3* db = nullptr;
             sqlite3_open(Profile().c_str(), &db);
             // The file stays a valid SQLite database, so only a look at the table's columns can
             // tell that it is no profile.
             sqlite3_exec(db, "DROP TABLE prefs; CREATE TABLE prefs(a, b, c);", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.What);
        damage.Make();
        std::ifstream damaged(Profile(), std::ios::binary);
        // Read before the store opens the file, to compare with the copy that is set aside.
        const std::string bytes(std::istreambuf_iterator<char>(damaged), {});
        std::filesystem::path kept;
        {
            auto store = Reopen();
            EXPECT_FALSE(store->OpenProblem().empty());
            kept = store->SetAsidePath();
            ASSERT_FALSE(kept.empty());
            EXPECT_TRUE(kept.filename().string().starts_with("profile.db.damaged-")) << kept;
            EXPECT_NE(store->OpenProblem().find(kept.filename().string()), std::string::npos) << store->OpenProblem();
            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("fresh", 1);
            EXPECT_TRUE(store->Save());
        }
        std::ifstream keptFile(kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptFile), {}), bytes) << "kept as it was found";
        // The replacement must be an ordinary profile: it opens without complaint and holds the
        // value saved after the damage was found.
        auto store = Reopen();
        EXPECT_TRUE(store->OpenProblem().empty()) << store->OpenProblem();
        EXPECT_EQ(store->GetInt("fresh"), 1);
        store.reset();
        // Clears the way for the next kind of damage, which starts without a profile.
        std::filesystem::remove(Profile());
    }
    // Each damaged file, even within one second, got a name of its own.
    size_t setAside = 0;
    // SQLite's -wal and -shm companions may lie beside a database, so they are left out of the
    // count.
    for (auto& entry : std::filesystem::directory_iterator(temporary.Path()))
        setAside += entry.path().filename().string().starts_with("profile.db.damaged-") &&
                    !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm");
    EXPECT_EQ(setAside, std::size(damages));
}

TEST_F(KeyValueStoreTest, AFolderThatCannotBeWrittenIsReportedAndWhatWasSavedStays) {
    {
        auto store = Reopen();
        store->SetText("saved", "before");
        ASSERT_TRUE(store->Save());
    }
    // mkdtemp makes a folder for its owner alone. Mode 0555 takes away writing but also lets the
    // child read here once it has changed user.
    std::filesystem::permissions(temporary.Path(), std::filesystem::perms(0555));
    std::filesystem::permissions(Profile(), std::filesystem::perms(0444));
    // Giving up the superuser's rights cannot be undone, so it happens in a child. The exit codes
    // 10 to 14 tell which step failed.
    Testing::ChildResult child = Testing::RunInChild([&](std::string& say) {
        // The superuser writes anywhere; give that up, as the game never has it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
        auto store = KeyValueStore::Open(Profile());
        if (store->OpenProblem().empty()) return 11;
        if (store->GetText("saved") != "before") return 12;
        store->SetText("saved", "after");
        SaveResult result = store->Save();
        say = result.Error;
        if (result || result.Error.empty()) return 13;
        // The game goes on with the value for this run.
        return store->GetText("saved") == "after" ? 0 : 14;
    });
    // Rights come back before the checks, so that the store can be reopened and the folder removed
    // at the end.
    std::filesystem::permissions(temporary.Path(), std::filesystem::perms(0755));
    std::filesystem::permissions(Profile(), std::filesystem::perms(0644));
    EXPECT_EQ(child.ExitCode, 0) << child.Said;
    EXPECT_NE(child.Said.find("cannot be written"), std::string::npos) << child.Said;
    auto store = Reopen();
    EXPECT_EQ(store->GetText("saved"), "before");
    EXPECT_EQ(store->SetAsidePath(), std::filesystem::path()) << "a read-only file is not damaged";
}

TEST_F(KeyValueStoreTest, AFullDiskFailsTheSaveWholeAndTheStoreGoesOn) {
    {
        auto store = Reopen();
        store->SetText("saved", "before");
        ASSERT_TRUE(store->Save());
    }
    // The limit applies to the whole process, so a child takes it on and the parent can still
    // write freely.
    Testing::ChildResult child = Testing::RunInChild([&](std::string& say) {
        auto store = KeyValueStore::Open(Profile());
        // No file may grow past this: the disk is full as far as this process can tell.
        signal(SIGXFSZ, SIG_IGN);
        // 256 KiB, against a value of 1 MiB below. With the signal ignored, a write past the limit
        // returns an error instead of ending the process.
        rlimit limit{256 * 1024, 256 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        store->SetText("saved", "after");
        store->SetText("big", std::string(1 << 20, 'x'));
        SaveResult result = store->Save();
        say = result.Error;
        if (result) return 11;
        // The failed save must keep its changes pending: "saved" is not set again, yet the next
        // save has to write "after".
        store->Delete("big");
        return store->Save() ? 0 : 12; // with the big value gone the same save fits
    });
    EXPECT_EQ(child.ExitCode, 0) << child.Said;
    EXPECT_NE(child.Said.find("could not save"), std::string::npos) << child.Said;
    auto store = Reopen();
    EXPECT_EQ(store->GetText("saved"), "after");
    EXPECT_FALSE(store->Has("big"));
}

TEST_F(KeyValueStoreTest, SavingOneChangedSliderIsCheapEnoughForEveryMovement) {
    auto store = Reopen();
    // Gives the store 40,000 bytes of other values, so a save that rewrote everything would show
    // in the time.
    for (int i = 0; i < 200; ++i) store->SetText("filler" + std::to_string(i), std::string(200, 'f'));
    ASSERT_TRUE(store->Save());
    constexpr int saves = 500;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; ++i) {
        // The number differs on every pass, 0, 0.002, 0.004 and so on, so no save finds its value
        // unchanged. Doubled braces are fmt's way of writing literal ones.
        store->SetText("v1_3_MusicVolume", fmt::format(R"({{"$content":{},"$type":"System.Single"}})", i / 500.0));
        ASSERT_TRUE(store->Save());
    }
    double microseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / saves;
    RecordProperty("microseconds_per_save", int(microseconds));
    std::printf("one save of one changed value: %.1f us\n", microseconds);
    // A mean rather than a worst case: the 500 saves together must take less than one second.
    EXPECT_LT(microseconds, 2000.0);
}

} // namespace
