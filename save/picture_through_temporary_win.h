#pragma once
// A picture file that is never seen half-written: it is written in full under a hidden temporary
// name in its folder, made an ordinary file, closed, and only then given its picture name, which
// it takes without replacing any file; from that moment any program may open it. It is not
// forced to the disk first: that costs a capture more than its whole save on a busy disk, and
// guards only against the system itself going down within its write-back time.
#include <functional>
#include <string>

#include "system/byte_sink.h"

namespace quirtle {

// Writes the file with `write` and gives it folder + stem + extension, or the first of "_2",
// "_3", ... that is free, also when a name is taken while the file is written. savedFileName is
// the picture's name throughout, and errors name it, never the temporary. A failure while the
// file is written removes the temporary and passes on. A complete picture is never removed:
// when it cannot be named (another program keeps holding it), it stays as an ordinary file under
// the temporary's name, and EFRenameError says so, naming both.
void WritePictureThroughTemporary(const std::string& folder, const std::string& stem,
                                  const std::string& extension, std::string& savedFileName,
                                  const std::function<void(ByteSink&)>& write);

// Removes the temporaries in the folder that no process holds open and that are still hidden:
// those of a writer that was ended before its picture was complete. Only names of temporaries are
// looked at, and only plain files among them: temporaries being written, folders, links (and what
// they point to) and a user's own files of similar names are left alone.
void RemoveAbandonedTemporaries(const std::string& folder);

// The same, the first time it is asked for a folder in this run of the program: a search of a
// large folder or a network share at every save would be paid at every capture.
void RemoveAbandonedTemporariesOnce(const std::string& folder);

}  // namespace quirtle
