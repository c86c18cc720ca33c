/*
 * Creates a new private folder below TMPDIR or /tmp, and later deletes a named file and then the
 * folder. The file goes first because rmdir only removes an empty directory.
 */
#include "python/private_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

bool makeBelow(const char* parent, PrivateFolder& folder) {
    const int length = std::snprintf(folder.path, sizeof folder.path, "%s/pelvarin-XXXXXX", parent);
    // Rejects failed formatting and paths over 45 characters, so two more characters and the
    // terminator still fit in 48. A longer path from snprintf would be truncated, so it is refused
    // here; "/tmp/pelvarin-XXXXXX" is 20 characters.
    if (length <= 0 || length >= PRIVATE_FOLDER_SIZE - 2) return false;
    return mkdtemp(folder.path) != nullptr;
}

}  // namespace

bool makePrivateFolder(PrivateFolder& folder) {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir != nullptr && tmpdir[0] != '\0' && makeBelow(tmpdir, folder)) return true;
    if (makeBelow("/tmp", folder)) return true;
    // An empty path marks that there is no folder, so removePrivateFolder then does nothing.
    folder.path[0] = '\0';
    return false;
}

void removePrivateFolder(PrivateFolder& folder, const char* name) {
    if (folder.path[0] == '\0') return;
    std::remove(name);
    rmdir(folder.path);
    // Clearing the path makes a second call a no-op.
    folder.path[0] = '\0';
}
