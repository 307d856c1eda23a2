// A test with a fresh temporary base folder and byte-level helpers for the
// stream tests. Writes that should fail go through the platform's full-disk
// seam, which is switched off again after each test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

class StreamTest : public ::testing::Test {
protected:
    void TearDown() override { platform::FailReplaceWritesForTests(0, 0); }

    std::string HostPath(const std::string& name) const { return m_folder.Host(name); }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<uint8_t> Get(const std::string& name) const {
        const std::string s = m_folder.Read(name);
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    // Every name in the folder (a failed save's temporary file shows here).
    std::vector<std::string> Entries() const { return m_folder.Names(); }

    testsupport::TempFolder m_folder;
};

// n bytes of a pattern that does not repeat within 251 bytes.
inline std::vector<uint8_t> Pattern(size_t n, uint8_t seed = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i % 251) * 7 + seed);
    return v;
}
