/*
 * Loads a config file in two separate stages. The first turns a path into text, checking kind and
 * size by name and again on the open descriptor, then counting bytes as they arrive because a
 * reported size can go stale. The second measures bracket depth over the raw text and only then
 * builds the JSON value. Both describe a failure with a phrase that follows the file's name, and
 * neither hands out a partial result.
 */
#include "platform/ConfigFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

static std::string notRegular(mode_t mode)
{
    const char* kind = S_ISDIR(mode) ? "a folder"
        : S_ISFIFO(mode)             ? "a named pipe"
        : S_ISCHR(mode)              ? "a character device"
        : S_ISBLK(mode)              ? "a block device"
        : S_ISSOCK(mode)             ? "a socket"
                                     : nullptr;
    return kind ? std::string("is ") + kind + ", not a regular file" : "is not a regular file";
}

// One byte over the limit, 1048577, reads "is larger than 1024 KiB (1048577 bytes)".
static std::string tooLarge(unsigned long long size)
{
    return "is larger than " + std::to_string(kConfigFileSizeLimit / 1024) + " KiB ("
        + std::to_string(size) + " bytes)";
}

static std::string cannotRead(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

ConfigFileStatus readConfigFile(const std::string& path, std::string& text, std::string& problem)
{
    text.clear();
    problem.clear();
    // Look before opening: opening a device can have effects of its own, and a named pipe with
    // no writer would block a plain open.
    struct stat st;
    // stat follows symbolic links, so a link to a regular file is accepted and judged by its
    // target.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ConfigFileStatus::Missing;
        problem = cannotRead(errno);
        return ConfigFileStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = notRegular(st.st_mode);
        return ConfigFileStatus::Refused;
    }
    // The bound is inclusive: a file of exactly 1048576 bytes passes.
    if (static_cast<unsigned long long>(st.st_size) > kConfigFileSizeLimit) {
        problem = tooLarge(static_cast<unsigned long long>(st.st_size));
        return ConfigFileStatus::Refused;
    }

    // The name may have been replaced since: never block, and look again at what was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // The file can vanish between the stat and the open, so absence is sorted out here a second
    // time.
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ConfigFileStatus::Missing;
        problem = cannotRead(errno);
        return ConfigFileStatus::Unreadable;
    }
    // From here on failures set the status instead of returning, so that every path reaches the
    // close below.
    ConfigFileStatus status = ConfigFileStatus::Read;
    if (::fstat(fd, &st) != 0) {
        problem = cannotRead(errno);
        status = ConfigFileStatus::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        problem = notRegular(st.st_mode);
        status = ConfigFileStatus::Refused;
    } else {
        // A file that grows while it is read is cut off at the bound, not followed.
        text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kConfigFileSizeLimit) + 1);
        char buffer[8192];
        while (status == ConfigFileStatus::Read) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            // A signal interrupted the read before any byte came; the status is still Read, so the
            // loop tries again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = cannotRead(errno);
                status = ConfigFileStatus::Unreadable;
            } else if (n == 0) {
                break;
            } else {
                text.append(buffer, static_cast<std::size_t>(n));
                // This check, not the size from fstat, is what bounds memory: the text can pass
                // the limit by at most one buffer, 8192 bytes, before reading stops.
                if (text.size() > kConfigFileSizeLimit) {
                    problem = tooLarge(text.size()) + " and still growing";
                    status = ConfigFileStatus::Refused;
                }
            }
        }
    }
    ::close(fd);
    // Drops what was read before an error or the limit, so a caller never sees half a file.
    if (status != ConfigFileStatus::Read)
        text.clear();
    return status;
}

// A single pass with a counter and no recursion, so deep input costs no stack. For {"a":[1,{}]}
// the depth goes 1, 2, 3 and back to 0, giving 3.
int jsonNestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and a bracket after
            // it is still ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, which keeps the count from going
            // negative: "]][" gives 1. Bracket kinds are not matched here; the parser rejects such
            // text.
            --depth;
        }
    }
    return deepest;
}

// `object` is assigned only on success and otherwise keeps its old value. Depth 32 is accepted, 33
// is refused.
bool parseConfigObject(const std::string& text, nlohmann::json& object, std::string& problem)
{
    // The parser would take a deep file, but holding it costs far more than its size, and
    // writing it back indented grows with the square of its depth.
    if (int depth = jsonNestingDepth(text); depth > kConfigNestingLimit) {
        problem = "nests " + std::to_string(depth) + " levels deep, more than "
            + std::to_string(kConfigNestingLimit);
        return false;
    }
    // The false turns exceptions off: a syntax error comes back as a discarded value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        problem = "is not valid JSON";
        return false;
    }
    if (!parsed.is_object()) {
        problem = "does not hold a JSON object";
        return false;
    }
    object = std::move(parsed);
    return true;
}

}
