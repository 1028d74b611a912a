#pragma once
// What the fuzz targets share: a reader that takes choices off the front of the
// input, the filling of a whole-size record from a few bytes, and a scratch folder
// of this process for the readers that take a path.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/bytes.h"
#include "core/korg7bit.h"

namespace velmoray::fuzz {

// Takes bytes off the front of the input; past its end every choice reads 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}

    std::uint8_t byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    unsigned u16() { return byte() * 256u + byte(); }
    unsigned u24() { return byte() * 65536u + u16(); }
    bool flag() { return (byte() & 1) != 0; }
    // One of `count` choices.
    unsigned pick(unsigned count) { return count == 0 ? 0 : byte() % count; }
    std::size_t left() const { return n_; }

    // The next `count` bytes (fewer at the end).
    Bytes take(std::size_t count) {
        const std::size_t k = count < n_ ? count : n_;
        Bytes out(p_, k);
        p_ += k;
        n_ -= k;
        return out;
    }
    Bytes rest() { return take(n_); }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// `length` bytes made of `seed` repeated (zeros for an empty seed), so that a short
// input reaches the exact lengths a reader accepts.
inline Bytes Tile(const Bytes& seed, std::size_t length) {
    Bytes out(length, 0);
    if (seed.empty() || length == 0) return out;
    std::size_t done = seed.size() < length ? seed.size() : length;
    std::memcpy(out.data(), seed.data(), done);
    while (done < length) {  // doubling copies keep long files cheap
        const std::size_t step = done < length - done ? done : length - done;
        std::memcpy(out.data() + done, out.data(), step);
        done += step;
    }
    return out;
}

// The 7-bit packing of `length` bytes made of `seed` repeated with a period of 7
// (the seed cut or repeated to 7 bytes): one packed group repeated, then the
// packed tail. The same bytes as packing the whole, at a fraction of the work.
inline Bytes PackedTile(const Bytes& seed, std::size_t length) {
    const Bytes unit = Tile(seed, 7);
    Bytes out = Tile(EnCodeKorgData(unit), 8 * (length / 7));
    out += EnCodeKorgData(unit.mid(1, length % 7));
    return out;
}

// Byte edits of a whole record: each group of four input bytes is an offset (three
// bytes, taken modulo the length) and the new value.
inline void ApplyEdits(Bytes& record, Input& in) {
    if (record.empty()) return;
    while (in.left() >= 4) {
        const std::size_t offset = in.u24() % record.size();
        record.data()[offset] = in.byte();
    }
}

// A folder of this process, on a memory file system where there is one; removed
// when the process ends, and by the next run when the process stopped at a finding.
class ScratchDir {
public:
    ScratchDir() {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("velmoray-fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        // Folders of runs that stopped at a finding stay behind; their process is gone.
        const std::string prefix = "velmoray-fuzz-";
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && !fs::exists("/proc/" + name.substr(prefix.size())))
                fs::remove_all(entry.path(), ec);
        }
        fs::remove_all(path_, ec);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Empties the folder for the next input.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

// The whole file; empty with `found` false when it is missing.
inline Bytes ReadFile(const std::filesystem::path& path, bool* found = nullptr) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (found) *found = static_cast<bool>(in);
    if (!in) return {};
    Bytes out(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return out;
}

// Stops the run with a message; libFuzzer saves the input that led here.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace velmoray::fuzz
