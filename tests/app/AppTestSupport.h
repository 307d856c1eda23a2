// Helpers of the app tests: a temporary working folder and scenes that log
// what the scene manager does to them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/app/Scene.h"
#include "platform/Files.h"

namespace apptest {

// A fresh folder made the base of every game path; removed afterwards.
class TempGameFolder {
public:
    TempGameFolder() {
        char tmpl[] = "/tmp/plomver_app_XXXXXX";
        const char* made = mkdtemp(tmpl);
        m_path = made ? made : "";
        platform::SetBaseFolder(m_path);
    }
    ~TempGameFolder() {
        platform::SetBaseFolder("");
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }
    std::string Host(const std::string& rel) const { return m_path + "/" + rel; }
    void WriteFile(const std::string& rel, const std::string& bytes) const {
        std::ofstream(Host(rel), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& rel) const {
        std::ifstream f(Host(rel), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    void MakeFolder(const std::string& rel) const { std::system(("mkdir -p '" + Host(rel) + "'").c_str()); }

private:
    std::string m_path;
};

// A scene that appends "Name.Enter", "Name.Leave", "Name.Update(dt)" and
// "Name.Render" to a shared log and can name a successor at each step.
class RecordingScene : public Scene {
public:
    RecordingScene(const char* name, std::vector<std::string>* log) : m_log(log) { m_sName = name; }
    int Enter() override {
        Log("Enter");
        if (!nextInEnter.empty())
            m_sNextName = nextInEnter.c_str();
        return 1;
    }
    int Leave() override {
        Log("Leave");
        return 1;
    }
    int Update(float dt, int) override {
        Log("Update(" + std::to_string(dt).substr(0, 4) + ")");
        if (!nextInUpdate.empty()) {
            m_sNextName = nextInUpdate.c_str();
            nextInUpdate.clear();
        }
        return updateResult;
    }
    int Render() override {
        Log("Render");
        return renderResult;
    }
    void RenderOverlay() override { Log("Overlay"); }

    std::string nextInEnter;
    std::string nextInUpdate;
    int updateResult = 1;
    int renderResult = 1;

private:
    void Log(const std::string& what) { m_log->push_back(std::string(m_sName.GetData()) + "." + what); }
    std::vector<std::string>* m_log;
};

}  // namespace apptest
