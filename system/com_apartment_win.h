#pragma once
// COM on the calling thread, single-threaded apartment, for as long as the object lives. Shell
// calls need it: a post-save command or a folder picker may be served by a shell extension that
// runs only in such an apartment. A thread that has COM already keeps it as it is.
#include <objbase.h>

namespace quirtle {

class ComApartment {
  public:
    ComApartment()
        : initialized_(SUCCEEDED(
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (initialized_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialized_;
};

}  // namespace quirtle
