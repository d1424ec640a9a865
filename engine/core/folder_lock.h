#pragma once
// One writer per data folder. The lock is an advisory `flock` on a lock file, which the system
// lets go of however its holder ends. Where the file system has no `flock` (ENOLCK, say) or the
// lock file cannot be opened, an owner file created exclusively stands in for it: it names the
// holder's process (its id and start time), and another run takes it over only once that
// process is gone. When neither can be had the folder is not to be written at all.
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class State {
    NotTaken,       // not tried yet
    Held,           // this lock is the folder's writer
    HeldElsewhere,  // another run (or another lock in this process) holds the folder
    Unavailable,    // no lock of either kind could be had; Problem() says why
  };

  // `lockFile` is flocked; `ownerFile` is the stand-in. Both in the folder they guard.
  FolderLock(std::string lockFile, std::string ownerFile);
  ~FolderLock();  // lets go of what it holds
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries to take the lock (again, unless it is held): the state it ends in.
  State Take();
  State GetState() const { return state; }
  const std::string& Problem() const { return problem; }
  // Before each write. The owner file can be taken over by a run that judged this one gone (a
  // race between two runs breaking the same stale file): then the folder is no longer ours, and
  // the state turns HeldElsewhere.
  bool StillHeld();
  // Whether the lock in use is the stand-in owner file.
  bool ByOwnerFile() const { return ownerHeld; }

 private:
  State TakeOwnerFile(const std::string& why);

  std::string lockFile;
  std::string ownerFile;
  std::string token;  // what this process writes in the owner file
  State state = State::NotTaken;
  std::string problem;
  int lockFd = -1;
  bool ownerHeld = false;
};

}  // namespace engine
