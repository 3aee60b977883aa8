#pragma once

#include <cstdint>

namespace kite {

// An owned byte buffer; file contents travel in it. Not reference counted. The bytes come from
// malloc and go back with free, so buffers made by C libraries can be adopted without a copy.
// Empty means bytes is null and size is 0.
class Data {
public:
    // Shared empty buffer; never modified.
    static const Data Null;

    Data();
    Data(const Data& other);
    // The source becomes empty.
    Data(Data&& other) noexcept;
    ~Data();

    Data& operator=(const Data& other);
    // Frees what this held; the source becomes empty. Moving a buffer into itself changes nothing.
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    int64_t getSize() const { return _size; }
    bool isNull() const { return _bytes == nullptr || _size == 0; }

    // Replaces the contents with a copy of size bytes. A size of 0 or less, null bytes, or a failed
    // allocation leave the buffer empty. The source may lie inside this buffer.
    void copy(const unsigned char* bytes, int64_t size);
    // Adopts a malloc'd buffer without copying; this object frees it from now on. The buffer held
    // before is freed unless it is the one being adopted. A negative size counts as 0.
    void fastSet(unsigned char* bytes, int64_t size);
    // Frees the bytes and becomes empty.
    void clear();

private:
    unsigned char* _bytes = nullptr;
    int64_t _size = 0;
};

}  // namespace kite
