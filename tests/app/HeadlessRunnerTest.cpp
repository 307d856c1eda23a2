#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string RunCommand(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        out += buf.data();
    *status = pclose(p);
    return out;
}

// Decodes our own 8-bit RGB PNG (one IDAT, filter 0 rows) into pixels.
bool ReadPng(const std::string& path, int* w, int* h, std::vector<uint32_t>* pixels) {
    std::ifstream f(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 33 || d.compare(1, 3, "PNG") != 0)
        return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
               (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
    };
    *w = int(be32(16));
    *h = int(be32(20));
    std::string idat;
    for (size_t at = 8; at + 8 <= d.size();) {
        const uint32_t len = be32(at);
        if (d.compare(at + 4, 4, "IDAT") == 0)
            idat += d.substr(at + 8, len);
        at += 12 + len;
    }
    std::vector<unsigned char> raw(size_t(*h) * (1 + 3 * size_t(*w)));
    uLongf rawLen = raw.size();
    if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(idat.data()), uLong(idat.size())) != Z_OK ||
        rawLen != raw.size())
        return false;
    pixels->clear();
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x) {
            const unsigned char* p = &raw[size_t(y) * (1 + 3 * size_t(*w)) + 1 + 3 * size_t(x)];
            pixels->push_back((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
    return true;
}

TEST(HeadlessRunner, RunsTheGameAndShootsTheBackBuffer) {
    char tmpl[] = "/tmp/plomver_runner_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string shot = dir + "/out.png";
    const std::string script = dir + "/script.txt";
    std::ofstream(script) << "# a click and a few keys\n10 click 320 240\n20 key A\n30 text hello\n";
    int status = -1;
    const std::string out = RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames 300 --script " +
                                           script + " --shot 299:" + shot + " 2>&1",
                                       &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SCENE_"), std::string::npos) << out;  // the scene it ended in
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(ReadPng(shot, &w, &h, &px));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_GT(std::set<uint32_t>(px.begin(), px.end()).size(), 16u);  // not one flat colour

    // Escape ends the run in the normal way.
    std::ofstream(script) << "5 key ESCAPE\n";
    const std::string out2 =
        RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames 100 --script " + script + " 2>&1",
                   &status);
    EXPECT_EQ(status, 0) << out2;
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(HeadlessRunner, RefusesBadArguments) {
    int status = 0;
    RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames x 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
