/*
 * Builds the input that library tests work on and gives them a place on disk. Records are made to
 * a kind's size with a repeatable filler shifted by the seed, then get a name and a category byte;
 * JoinRecords strings records into one bank, and SysExBank wraps such data as a message.
 * WriteBytes and ReadBytes move whole byte strings to and from files, for instance inside a
 * TempFolder. Positions in Bytes count from 1.
 */
#pragma once
// Records, files and a temporary folder for the library tests.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/bytes.h"
#include "core/korg7bit.h"
#include "library/category_library.h"
#include "library/phantom_bank.h"

namespace velmoray::testing {

// A record of the library's size named `name`, filed under `category`, whose
// other bytes follow `seed`.
inline Bytes LibRecord(const LibraryKind& kind, const std::string& name, int category, int seed = 0) {
    Bytes r(kind.RecordSize);
    for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 7 + seed) & 0xFF));
    std::string n = name;
    n.resize(16, ' ');
    r.put(1, Bytes::fromText(n));
    // Keeps the filler's high four bits and puts the category in the low four: filler 0x5A with
    // category 3 gives 0x53. The category is not masked, so it has to be 0 to 15.
    r.set(kind.CategoryPos, (r.at(kind.CategoryPos) & 0xF0) | category);
    return r;
}

// A record of a phantom bank's kind named `name` whose category byte is
// `catByte` (the whole byte), other bytes following `seed`.
inline Bytes PhantomRecord(const PhantomKind& kind, const std::string& name, int catByte = 0, int seed = 0) {
    Bytes r(kind.RecordSize);
    for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 5 + seed) & 0xFF));
    std::string n = name;
    n.resize(16, ' ');
    r.put(1, Bytes::fromText(n));
    r.set(kind.CategoryPos, catByte);
    return r;
}

inline Bytes JoinRecords(const std::vector<Bytes>& records) {
    Bytes all;
    for (const auto& r : records) all.append(r);
    return all;
}

inline Bytes SysExBank(const Bytes& data, std::uint8_t function) {
    // The eight header bytes and the closing 0xF7 stay raw; just the data goes through the 7-bit
    // encoding.
    Bytes out{0xF0, 0x42, 0x30, 0x5D, function, 0x00, 0x01, 0x00};
    out.append(EnCodeKorgLargeData(data));
    out.append(0xF7);
    return out;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives empty Bytes.
    std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes(std::move(v));
}

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // Null outside a running test, so a TempFolder has to be built inside a test body.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep parallel runs apart. Two folders in one test would share
        // this path, and the second would wipe the first.
        std::string name = std::string("velmoray_lib_") + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise make nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
};

inline std::array<std::string, 16> TestCategoryNames() {
    std::array<std::string, 16> names;
    for (int i = 0; i < 16; ++i) {
        names[static_cast<std::size_t>(i)] = "Cat " + std::to_string(i);
        names[static_cast<std::size_t>(i)].resize(16, ' ');
    }
    return names;
}

// The instrument's factory category names, 16 characters each (for pictures).
inline std::array<std::string, 16> ScreenshotCategoryNames() {
    std::array<std::string, 16> cats = {"Keyboard", "Organ", "Bell/Mallet", "Strings", "Vocal/Airy", "Brass",
                                        "Woodwind", "Guitar/Plucked", "Bass", "Slow Synth", "Fast Synth",
                                        "Lead Synth", "Motion Synth", "SE", "Hit/Arpg", "Drums"};
    for (auto& c : cats) c.resize(16, ' ');
    return cats;
}

}  // namespace velmoray::testing
