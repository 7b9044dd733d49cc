/*
 * Stores a level's built navigation layers on disk and hands them back only when the geometry and
 * settings hash to the same key as when they were stored. KeyOf makes that key; Store writes it
 * with the layers and a digest of them; Load refuses a file whose key or digest does not match and
 * returns nothing, as it does for a file it cannot open. Until SetFolder names a folder, Load
 * finds nothing and Store writes nothing.
 */
#include "engine/navigation/NavMeshCache.hpp"

#include <openssl/evp.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "engine/navigation/NavMeshGeometry.hpp"

namespace bw {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'B', 'W', 'N', 'A', 'V', 'C', '0', '1'};
// A level's layers are a few hundred kilobytes; anything far beyond is not one of our files.
constexpr std::uint64_t kMostBytes = 64u << 20;

std::optional<fs::path>& FolderSetting() {
    static std::optional<fs::path> folder;
    return folder;
}

class Hasher {
public:
    Hasher() : context_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr); }
    void Add(const void* data, std::size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof(value));
    }
    // Finalises the context, so nothing may be added afterwards. SHA-256 writes 32 bytes, which
    // Key must have room for.
    NavMeshCache::Key Finish() {
        NavMeshCache::Key key{};
        unsigned int size = 0;
        EVP_DigestFinal_ex(context_.get(), key.data(), &size);
        return key;
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context_;
};

// Each layer's size goes in before its bytes, so that layers of 2 and 3 bytes hash differently
// from layers of 3 and 2 holding the same five bytes.
NavMeshCache::Key PayloadDigest(const NavMeshWorld::TileLayers& layers) {
    Hasher h;
    for (const auto& layer : layers) {
        h.AddValue(static_cast<std::uint64_t>(layer.size()));
        h.Add(layer.data(), layer.size());
    }
    return h.Finish();
}

void Put(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}
// Writes the value's bytes as they lie in memory, in the machine's own byte order; TakeValue reads
// them back the same way.
template <class T>
void PutValue(std::string& out, const T& value) {
    Put(out, &value, sizeof(value));
}

// Reads values off the front of a byte string; every read checks that enough is left.
class Reader {
public:
    explicit Reader(const std::string& bytes) : data_(bytes.data()), left_(bytes.size()) {}
    bool Take(void* out, std::size_t size) {
        if (size > left_) return false;
        std::memcpy(out, data_, size);
        data_ += size;
        left_ -= size;
        return true;
    }
    template <class T>
    bool TakeValue(T& value) {
        return Take(&value, sizeof(value));
    }
    std::size_t Left() const { return left_; }

private:
    const char* data_;
    std::size_t left_;
};

}  // namespace

void NavMeshCache::SetFolder(std::optional<fs::path> folder) {
    FolderSetting() = std::move(folder);
}

const std::optional<fs::path>& NavMeshCache::Folder() {
    return FolderSetting();
}

NavMeshCache::Key NavMeshCache::KeyOf(const NavMeshGeometry& geometry, const NavMeshWorld::Settings& s) {
    Hasher h;
    // A new build version changes the key, so files stored under the old one stop matching.
    h.AddValue(NavMeshWorld::kBuildVersion);
    for (const float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb,
                          s.maxSlopeDegrees, s.maxAgentRadius})
        h.AddValue(f);
    for (const int i : {s.tileSize, s.maxObstacles, s.maxAgents}) h.AddValue(i);
    h.AddValue(static_cast<std::uint64_t>(geometry.Vertices().size()));
    h.Add(geometry.Vertices().data(), geometry.Vertices().size() * sizeof(float));
    h.AddValue(static_cast<std::uint64_t>(geometry.Triangles().size()));
    h.Add(geometry.Triangles().data(), geometry.Triangles().size() * sizeof(int));
    return h.Finish();
}

// Replacing separators and dots keeps the result a single file name inside the folder. Different
// levels can share one, as "a/b" and "a b" both become a_b.navmesh; the stored key then decides
// whether the contents fit.
fs::path NavMeshCache::FileOf(const fs::path& folder, std::string_view level) {
    std::string name;
    for (const char c : level) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        name += safe ? c : '_';
    }
    if (name.empty()) name.push_back('_');
    return folder / (name + ".navmesh");
}

std::optional<NavMeshWorld::TileLayers> NavMeshCache::Load(std::string_view level, const Key& key) {
    const auto& folder = Folder();
    if (!folder) return std::nullopt;
    std::ifstream in(FileOf(*folder, level), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() > kMostBytes) return std::nullopt;

    Reader r(bytes);
    char magic[sizeof(kMagic)];
    Key storedKey{}, digest{};
    std::uint64_t count = 0;
    if (!r.Take(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return std::nullopt;
    if (!r.Take(storedKey.data(), storedKey.size()) || storedKey != key) return std::nullopt;
    // Each layer takes at least the eight bytes of its size, so a count above the bytes left
    // cannot be genuine; refusing it here bounds the allocation below.
    if (!r.TakeValue(count) || count > r.Left()) return std::nullopt;
    NavMeshWorld::TileLayers layers(count);
    for (auto& layer : layers) {
        std::uint64_t size = 0;
        if (!r.TakeValue(size) || size > r.Left()) return std::nullopt;
        layer.resize(size);
        if (!r.Take(layer.data(), size)) return std::nullopt;
    }
    // Bytes left over count as damage too. The digest is computed last, once the whole file has
    // been taken.
    if (!r.Take(digest.data(), digest.size()) || r.Left() != 0 || digest != PayloadDigest(layers)) {
        spdlog::debug("navigation cache: {} is damaged; building the mesh again",
                      FileOf(*folder, level).string());
        return std::nullopt;
    }
    return layers;
}

bool NavMeshCache::Store(std::string_view level, const Key& key, const NavMeshWorld::TileLayers& layers) {
    const auto& folder = Folder();
    if (!folder) return false;
    // The order must match what Load reads: magic, key, layer count, each layer's size and bytes,
    // digest. Two layers of 10 and 20 bytes take 8 + 18 + 28 = 54 bytes between key and digest.
    std::string bytes;
    Put(bytes, kMagic, sizeof(kMagic));
    Put(bytes, key.data(), key.size());
    PutValue(bytes, static_cast<std::uint64_t>(layers.size()));
    for (const auto& layer : layers) {
        PutValue(bytes, static_cast<std::uint64_t>(layer.size()));
        Put(bytes, layer.data(), layer.size());
    }
    const Key digest = PayloadDigest(layers);
    Put(bytes, digest.data(), digest.size());

    const fs::path file = FileOf(*folder, level);
    fs::path temporary = file;
    // Each process its own temporary file: two games loading one level must not write into each
    // other's.
    temporary += ".tmp" + std::to_string(::getpid());
    std::error_code error;
    // If the folder cannot be made, opening the file below fails and is handled there.
    fs::create_directories(*folder, error);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out || !out.flush()) {
            // A read-only install or a full disk: the game runs on, building each time.
            spdlog::debug("navigation cache: cannot write {}; levels are built at every load",
                          temporary.string());
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    // Renaming within one folder replaces an earlier file in one step, so a game loading the level
    // meanwhile sees the old file or the complete new one, not half of one. The scope above has
    // closed the stream by now.
    fs::rename(temporary, file, error);
    if (error) {
        spdlog::debug("navigation cache: cannot write {}: {}", file.string(), error.message());
        // This call overwrites error, so the message has to be logged before it.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace bw
