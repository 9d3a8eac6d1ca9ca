#pragma once

#include "platform/Browser.h"
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Records the commands the app would run (the browser it would open) instead of running them.
class CommandRecorder {
public:
    CommandRecorder()
        : m_previous(platform::setCommandRunner([this](const std::vector<std::string>& argv) {
            commands.push_back(argv);
            return true;
        }))
    {
    }
    ~CommandRecorder() { platform::setCommandRunner(m_previous); }
    CommandRecorder(const CommandRecorder&) = delete;
    CommandRecorder& operator=(const CommandRecorder&) = delete;

    // The addresses handed to xdg-open, in order.
    std::vector<std::string> openedURLs() const
    {
        std::vector<std::string> urls;
        for (auto& c : commands) {
            if (c.size() == 2 && c[0] == "xdg-open")
                urls.push_back(c[1]);
        }
        return urls;
    }

    std::vector<std::vector<std::string>> commands;

private:
    platform::CommandRunner m_previous;
};

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvironmentScope {
public:
    EnvironmentScope(std::string name, const std::optional<std::string>& value)
        : m_name(std::move(name))
    {
        if (const char* old = std::getenv(m_name.c_str()))
            m_old = old;
        set(value);
    }
    ~EnvironmentScope() { set(m_old); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    void set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

}
