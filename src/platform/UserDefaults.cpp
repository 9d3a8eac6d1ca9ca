#include "platform/UserDefaults.h"

#include "platform/ConfigFile.h"
#include "platform/SaturatingCast.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

static std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static std::string nameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: the settings file itself or, when it is a symbolic link, the file at
// the end of its links, so that the link stays a link. A loop of links gives the first one.
static std::string followLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> target(PATH_MAX + 1);
        ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return current;
        std::string next(target.data(), static_cast<size_t>(n));
        current = next[0] == '/' ? next : folderOf(current) + "/" + next;
    }
    return path;
}

// `name` is `base`.tmp-XXXXXX as mkostemp makes it.
static bool isTemporaryName(const std::string& name, const std::string& base)
{
    std::string prefix = base + ".tmp-";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// A save that was cut short leaves its temporary file behind: remove those of `file`, and only
// plain files of that pattern. A save under way in another instance holds a lock on its
// temporary file, which keeps it.
static void removeLeftovers(const std::string& file)
{
    std::string folder = folderOf(file);
    std::string base = nameOf(file);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryName(entry->d_name, base))
            names.push_back(entry->d_name);
    }
    int dirFd = ::dirfd(dir);
    for (const std::string& name : names) {
        int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino && ::unlinkat(dirFd, name.c_str(), 0) == 0) {
            std::fprintf(stderr, "glassgauge: removed '%s/%s', left behind by a save that was cut short\n",
                folder.c_str(), name.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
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
    std::string target = followLinks(m_path);
    removeLeftovers(m_path);
    if (target != m_path)
        removeLeftovers(target);

    std::string text;
    std::string problem;
    switch (readConfigFile(m_path, text, problem)) {
    case ConfigFileStatus::Missing:
        // No file yet, or no folder for one: nothing to read, and saving will say what is wrong.
        return;
    case ConfigFileStatus::Refused:
        // Not a settings file that went bad but something else standing at its name: it is not
        // ours to move or to replace.
        m_keepFile = true;
        m_keptBecause = problem;
        std::fprintf(stderr,
            "glassgauge: the settings file '%s' %s; it is left where it is, the app starts from the first-run "
            "values and saves no settings over it\n",
            m_path.c_str(), problem.c_str());
        return;
    case ConfigFileStatus::Unreadable:
        break;
    case ConfigFileStatus::Read: {
        json parsed;
        if (parseConfigObject(text, parsed, problem)) {
            m_values = std::move(parsed);
            return;
        }
        break;
    }
    }
    std::string aside;
    int error = 0;
    if (moveAside(target, aside, error)) {
        std::fprintf(stderr, "glassgauge: the settings file '%s' %s; kept it as '%s' and started afresh\n",
            m_path.c_str(), problem.c_str(), aside.c_str());
        return;
    }
    m_keepFile = true;
    m_keptBecause = problem + " and cannot be moved aside (" + std::strerror(error) + ")";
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

// The value as an int when it is a whole number in the int range; 3.0 counts as 3.
static std::optional<int> wholeInt(const json& value)
{
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u <= static_cast<unsigned long long>(INT_MAX))
            return static_cast<int>(u);
    } else if (value.is_number_integer()) {
        auto s = value.get<long long>();
        if (s >= INT_MIN && s <= INT_MAX)
            return static_cast<int>(s);
    } else if (value.is_number_float()) {
        // Whole and in range exactly when the held cast gives the value back: NaN, infinities,
        // fractions and values beyond the range all come back as something else.
        double d = value.get<double>();
        int whole = truncateToward0<int>(d);
        if (static_cast<double>(whole) == d)
            return whole;
    }
    return std::nullopt;
}

// A short, printable account of a stored value for a report.
static std::string describe(const json& value)
{
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

int UserDefaults::integerForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        return 0;
    if (auto n = wholeInt(*it))
        return *n;
    std::fprintf(stderr, "glassgauge: the setting \"%s\" holds %s, not a whole number from %d to %d; it reads as 0\n",
        key.c_str(), describe(*it).c_str(), INT_MIN, INT_MAX);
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

// Empty when all of `data` is written; otherwise what went wrong.
static std::string writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::strerror(errno);
        if (n == 0)
            return "the system took none of " + std::to_string(data.size() - done) + " bytes and gave no reason";
        done += static_cast<size_t>(n);
    }
    return {};
}

// The text a save writes: indented for people who read it, compact when that would not fit in
// what the store reads back. Empty when even that would not: the store writes nothing it would
// refuse to load.
static std::string serialize(const json& values)
{
    for (int indent : { 2, -1 }) {
        std::string data = values.dump(indent, ' ', false, json::error_handler_t::replace);
        if (indent >= 0)
            data += "\n";
        if (data.size() <= kConfigFileSizeLimit && jsonNestingDepth(data) <= kConfigNestingLimit)
            return data;
    }
    return {};
}

bool UserDefaults::synchronize()
{
    if (m_path.empty())
        return false;
    if (m_keepFile) {
        std::fprintf(stderr, "glassgauge: settings not saved: the settings file '%s' %s, and is left as it is\n",
            m_path.c_str(), m_keptBecause.c_str());
        return false;
    }
    auto fail = [&](const char* what, const std::string& why) {
        std::fprintf(stderr, "glassgauge: cannot save settings to '%s' (%s: %s)\n", m_path.c_str(), what, why.c_str());
        return false;
    };
    int error = 0;
    std::string target = followLinks(m_path);
    std::string dir = folderOf(target);
    // The store's own folder is made when missing; a link's target folder is the user's business.
    if (target == m_path && !makeDirectories(dir, error))
        return fail("cannot make its folder", std::strerror(error));

    std::string data = serialize(m_values);
    if (data.empty())
        return fail("too large", "the settings would not fit in the " + std::to_string(kConfigFileSizeLimit / 1024)
                + " KiB the app reads back");

    std::string temp = target + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot make a temporary file", std::strerror(errno));
    // Held until the file has its final name, so that an instance starting meanwhile does not
    // take it for a leftover; the lock lasts while the copy of the descriptor is open.
    ::flock(fd, LOCK_EX | LOCK_NB);
    int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // A replaced file keeps the permissions it was given.
    if (struct stat old; ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    std::string why = writeAll(fd, data);
    if (why.empty() && ::fsync(fd) != 0)
        why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty())
        why = std::strerror(errno);
    auto unlock = [&] {
        if (lockFd >= 0)
            ::close(lockFd);
    };
    if (!why.empty()) {
        ::unlink(temp.c_str());
        unlock();
        return fail("cannot write", why);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        unlock();
        return fail("cannot replace the old file", std::strerror(error));
    }
    unlock();
    // The rename itself lasts only once the folder is on disk too.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}
