// An open POSIX file descriptor that closes itself when it goes out of scope.
#pragma once

#include <unistd.h>

namespace Platform
{

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : mDescriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return mDescriptor; }
    bool IsOpen() const { return mDescriptor >= 0; }
    // Closing reports a failed delayed write on some file systems, so its result matters.
    bool Close()
    {
        const int descriptor = mDescriptor;
        mDescriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int mDescriptor;
};

} // namespace Platform
