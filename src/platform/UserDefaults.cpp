#include "platform/UserDefaults.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using nlohmann::json;

static std::shared_ptr<UserDefaults>& standardSlot()
{
    static std::shared_ptr<UserDefaults> store;
    return store;
}

std::string UserDefaults::defaultDirectory()
{
    // Relative XDG paths are to be ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/glassgauge";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] == '/' ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
            homeDir = pw->pw_dir;
    }
    if (homeDir.empty())
        return {};
    return homeDir + "/.config/glassgauge";
}

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults()
{
    auto& slot = standardSlot();
    if (!slot) {
        std::string dir = defaultDirectory();
        slot = std::make_shared<UserDefaults>(dir.empty() ? std::string() : dir + "/defaults.json");
    }
    return slot;
}

void UserDefaults::resetStandardUserDefaults() { standardSlot().reset(); }

UserDefaults::UserDefaults(std::string path)
    : m_path(std::move(path))
{
    if (m_path.empty())
        std::fprintf(stderr, "glassgauge: no home folder to keep settings in; they last until the app quits\n");
    else
        load();
}

static bool readWholeFile(const std::string& path, std::string& out, int& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// A name next to `path` that nothing has yet: path.corrupt-YYYYMMDD-HHMMSS, then -2, -3...
static bool moveAside(const std::string& path, std::string& aside, int& error)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".corrupt-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: look before leaping.
            struct stat st;
            if (::lstat(aside.c_str(), &st) == 0)
                continue;
            if (::rename(path.c_str(), aside.c_str()) == 0)
                return true;
        }
        error = errno;
        return false;
    }
    error = EEXIST;
    return false;
}

void UserDefaults::load()
{
    std::string text;
    int error = 0;
    std::string problem;
    if (!readWholeFile(m_path, text, error)) {
        // No file yet, or no folder for one: nothing to read, and saving will say what is wrong.
        if (error == ENOENT || error == ENOTDIR)
            return;
        problem = std::string("cannot be read (") + std::strerror(error) + ")";
    } else {
        json parsed = json::parse(text, nullptr, false);
        if (parsed.is_object()) {
            m_values = std::move(parsed);
            return;
        }
        problem = parsed.is_discarded() ? "is not valid JSON" : "does not hold a JSON object";
    }
    std::string aside;
    if (moveAside(m_path, aside, error)) {
        std::fprintf(stderr, "glassgauge: the settings file '%s' %s; kept it as '%s' and started afresh\n",
            m_path.c_str(), problem.c_str(), aside.c_str());
        return;
    }
    m_keepFile = true;
    std::fprintf(stderr,
        "glassgauge: the settings file '%s' %s, and it cannot be moved aside (%s); it is left as it is and "
        "settings will not be saved\n",
        m_path.c_str(), problem.c_str(), std::strerror(error));
}

std::optional<json> UserDefaults::objectForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

long UserDefaults::integerForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return 0;
    if (it->is_number_integer() && !it->is_number_unsigned())
        return it->get<long>();
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long>();
        return u <= static_cast<unsigned long>(std::numeric_limits<long>::max()) ? static_cast<long>(u) : 0;
    }
    if (it->is_number_float()) {
        // A whole number written as 3.0 is still that number; nothing else converts.
        double d = it->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return static_cast<long>(d);
    }
    return 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void UserDefaults::setInteger(long value, const std::string& key) { m_values[key] = value; }

void UserDefaults::setObject(const std::string& value, const std::string& key) { m_values[key] = value; }

void UserDefaults::removeObjectForKey(const std::string& key) { m_values.erase(key); }

static bool makeDirectories(const std::string& dir, int& error)
{
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    return true;
}

static bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool UserDefaults::synchronize()
{
    if (m_path.empty())
        return false;
    if (m_keepFile) {
        std::fprintf(stderr, "glassgauge: settings not saved: '%s' could not be read and is kept as it is\n",
            m_path.c_str());
        return false;
    }
    auto fail = [&](const char* what, int error) {
        std::fprintf(stderr, "glassgauge: cannot save settings to '%s' (%s: %s)\n", m_path.c_str(), what,
            std::strerror(error));
        return false;
    };
    std::string dir = m_path.substr(0, m_path.rfind('/'));
    int error = 0;
    if (!makeDirectories(dir, error))
        return fail("cannot make its folder", error);

    std::string data = m_values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::string temp = m_path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot make a temporary file", errno);
    bool ok = writeAll(fd, data);
    error = errno;
    if (ok && ::fsync(fd) != 0)
        ok = false, error = errno;
    if (::close(fd) != 0 && ok)
        ok = false, error = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail("cannot write", error);
    }
    if (::rename(temp.c_str(), m_path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace the old file", error);
    }
    // The rename itself lasts only once the folder is on disk too.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}
