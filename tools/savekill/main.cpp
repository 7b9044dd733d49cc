// Kills a process that keeps saving the progress record with SIGKILL at random moments, then reads
// the record the way the next start does: it must always be a whole record, never a torn one, and
// hold at least every save the killed process had finished.
//
//   bw_savekill --data-dir DIR [--rounds N] [--seed S]     the check (exit 1 on the first fault)
//   bw_savekill --child DIR                                 the saving process it starts
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "game/progress/PlayerStats.hpp"
#include "game/progress/SaveData.hpp"
#include "platform/DataFolder.hpp"
#include "platform/KeyValueStore.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Saves for ever, writing the number of each finished save to stdout.
int Child(const fs::path& folder) {
    bw::DataFolder::SetOverride(folder);
    bw::KeyValueStore& store = bw::KeyValueStore::Default();
    std::int32_t next = 1;
    if (auto stored = store.FindString(bw::PlayerStats::kSaveKey))
        next = bw::SaveData::Decode(*stored).gold + 1;
    for (std::int32_t i = next;; ++i) {
        bw::PlayerStats::SetCoins(i);
        bw::PlayerStats::x2coinsWatched = i;
        bw::PlayerStats::AddLastPlayedLevel(i % 18 + 1);  // saves
        if (::write(STDOUT_FILENO, &i, sizeof i) != sizeof i) return 1;
    }
}

bool ReadAll(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

int Fail(const std::string& message) {
    std::cerr << "bw_savekill: " << message << '\n';
    return 1;
}

int Check(const char* self, const fs::path& folder, int rounds, std::uint32_t seed) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::mt19937 random(seed);
    std::int32_t finished = 0;  // the highest save a child reported done
    int killedWhileSaving = 0;
    for (int round = 1; round <= rounds; ++round) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return Fail("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        const std::string folderText = folder.string();
        std::vector<char*> argv = {const_cast<char*>(self), const_cast<char*>("--child"),
                                   const_cast<char*>(folderText.c_str()), nullptr};
        pid_t child = 0;
        const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0)
            return Fail(std::string("cannot start the saving process: ") + std::strerror(spawned));

        // Wait for a random number of finished saves (none: a kill while the store opens), then a
        // random stretch of work more, so the kill lands anywhere inside the next save.
        const int saves = std::uniform_int_distribution<int>(0, 12)(random);
        for (int s = 0; s < saves; ++s) {
            std::int32_t done = 0;
            if (!ReadAll(pipeFds[0], &done, sizeof done)) break;
            finished = std::max(finished, done);
        }
        volatile std::uint64_t spin = 0;
        const std::uint64_t spins = std::uniform_int_distribution<std::uint64_t>(0, 3'000'000)(random);
        for (std::uint64_t i = 0; i < spins; ++i) spin = spin + i;
        ::kill(child, SIGKILL);
        std::int32_t done = 0;
        while (ReadAll(pipeFds[0], &done, sizeof done)) finished = std::max(finished, done);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status))
            return Fail("round " + std::to_string(round) + ": the saving process ended by itself");
        if (spins > 0 && saves > 0) ++killedWhileSaving;

        // The next start: the store opens as it is (nothing set aside) and holds a whole record.
        auto store =
            bw::KeyValueStore::Open(folder, bw::KeyValueStore::OpenOptions{std::chrono::milliseconds(0)});
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(std::string(bw::KeyValueStore::kFileName) + ".", 0) == 0)
                return Fail("round " + std::to_string(round) + ": the store was set aside as " + name);
        }
        const auto stored = store->FindString(bw::PlayerStats::kSaveKey);
        if (!stored) {
            if (finished > 0) return Fail("round " + std::to_string(round) + ": the record is gone");
            continue;
        }
        bw::SaveData record;
        try {
            record = bw::SaveData::Decode(*stored);
        } catch (const bw::SaveData::FormatError& e) {
            return Fail("round " + std::to_string(round) + ": a torn record: " + e.what());
        }
        if (record.gold < finished)
            return Fail("round " + std::to_string(round) + ": save " + std::to_string(finished) +
                        " was reported done but the record is save " + std::to_string(record.gold));
        if (record.x2coinsWatched != record.gold)
            return Fail("round " + std::to_string(round) + ": the record mixes two saves");
        finished = record.gold;
    }
    std::cout << "bw_savekill: " << rounds << " kills (" << killedWhileSaving << " in the middle of saving), "
              << finished << " saves, every record whole\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--child") return Child(args[1]);
    fs::path folder;
    int rounds = 200;
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--data-dir") {
            folder = args[i + 1];
        } else if (args[i] == "--rounds") {
            rounds = std::stoi(args[i + 1]);
        } else if (args[i] == "--seed") {
            seed = static_cast<std::uint32_t>(std::stoul(args[i + 1]));
        } else {
            return Fail("unknown option " + args[i]);
        }
    }
    if (folder.empty() || args.size() % 2 != 0)
        return Fail("usage: bw_savekill --data-dir DIR [--rounds N] [--seed S]");
    // Resolved now: the saving process gets the path as it is.
    return Check(fs::canonical("/proc/self/exe").c_str(), fs::absolute(folder), rounds, seed);
}
