/*
 * Manages one malloc'ed buffer through copying, moving and adoption. copy allocates first and
 * frees second, so copying from the buffer's own bytes keeps the data, and so does
 * self-assignment.
 */
#include "kite/core/Data.h"

#include <cstdlib>
#include <cstring>

namespace kite {

const Data Data::Null;

Data::Data() = default;

Data::Data(const Data& other)
{
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size)
{
    // The source gives up ownership, so its destructor frees nothing.
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data()
{
    clear();
}

Data& Data::operator=(const Data& other)
{
    copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept
{
    // Without this check, clear would free the bytes that are about to be taken from the same
    // object.
    if (this == &other)
        return *this;
    clear();
    _bytes = other._bytes;
    _size = other._size;
    other._bytes = nullptr;
    other._size = 0;
    return *this;
}

void Data::copy(const unsigned char* bytes, int64_t size)
{
    // The new copy is made before the old buffer goes, since the source may be part of it.
    unsigned char* fresh = nullptr;
    if (bytes && size > 0) {
        fresh = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
        if (fresh)
            std::memcpy(fresh, bytes, static_cast<size_t>(size));
    }
    clear();
    if (fresh) {
        _bytes = fresh;
        _size = size;
    }
}

void Data::fastSet(unsigned char* bytes, int64_t size)
{
    // Adopting the buffer already held must not free it, or the object would keep a dangling
    // pointer.
    if (_bytes != bytes)
        std::free(_bytes);
    _bytes = bytes;
    _size = bytes && size > 0 ? size : 0;
}

void Data::clear()
{
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

}  // namespace kite
