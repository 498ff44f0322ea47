#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The traditional PKWARE ZIP encryption of an entry's stored bytes. The ZIP
// container itself is minizip's; the cipher lives here because the system's
// minizip is built without it. This cipher keeps casual eyes off a save; it
// is what common ZIP tools understand, not strong cryptography.
class ZipCipher {
public:
    static constexpr size_t HEADER_SIZE = 12;

    explicit ZipCipher(const std::string& password);

    // The 12-byte encryption header: 11 random bytes and the check byte, encrypted.
    std::string makeHeader(uint8_t checkByte);
    // Decrypts a header and returns its check byte.
    uint8_t readHeader(const char* header);

    void encrypt(char* data, size_t size);
    void decrypt(char* data, size_t size);

private:
    uint8_t streamByte() const;
    void updateKeys(uint8_t plain);

    uint32_t _keys[3];
};
