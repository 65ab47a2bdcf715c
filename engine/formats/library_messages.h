#pragma once
// What the picture libraries say while they read or write: FreeImage's
// messages and libtiff's warnings and errors (libtiff serves both FreeImage's
// TIFF plugin and this program's own TIFF writer). Left alone they print on
// stderr, hundreds of lines for one file; here they are kept for the file
// being converted on the calling thread, and said once with its outcome.
#include <cstddef>
#include <string>
#include <vector>

namespace pixalto {

// Sends the libraries' messages to the collector of the calling thread (and
// drops them where none listens). Once, after FreeImage_Initialise.
void routeLibraryMessages();

// Hands a library's message to the calling thread's collector (for the
// libraries this program calls itself).
void passLibraryMessage(std::string message);

// Collects the messages of the calling thread while it lives; collectors of
// one thread nest, the newest listens.
class LibraryMessages {
public:
    LibraryMessages();
    ~LibraryMessages();
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

    void add(std::string message);
    size_t count() const { return count_; }
    // The first message, and how many more there were; "" when none came.
    std::string summary() const;

private:
    LibraryMessages* outer_;
    std::string first_;
    size_t count_ = 0;
};

}  // namespace pixalto
