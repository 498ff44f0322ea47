/*
 * Encrypts and decrypts bytes with three 32-bit keys that the password seeds and that advance with
 * each plain byte. The key stream therefore depends on everything processed so far: a reader keeps
 * in step only by starting a new object with the same password and taking the header first, then
 * the data in order.
 */
#include "persistence/ZipCipher.h"

#include <zlib.h>

#include <random>

namespace {

uint32_t crcStep(uint32_t crc, uint8_t byte) {
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
}

} // namespace

ZipCipher::ZipCipher(const std::string& password) : _keys{0x12345678u, 0x23456789u, 0x34567890u} {
    for (unsigned char c : password) {
        updateKeys(c);
    }
}

uint8_t ZipCipher::streamByte() const {
    // The product is at most 65535 * 65534 = 4294770690, so it still fits 32 bits.
    const uint32_t temp = (_keys[2] & 0xffffu) | 2u;
    return static_cast<uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xffu);
}

// Key 1 takes the new low byte of key 0, and key 2 the new top byte of key 1, so the three updates
// cannot change places.
void ZipCipher::updateKeys(uint8_t plain) {
    _keys[0] = crcStep(_keys[0], plain);
    _keys[1] = (_keys[1] + (_keys[0] & 0xffu)) * 134775813u + 1u;
    _keys[2] = crcStep(_keys[2], static_cast<uint8_t>(_keys[1] >> 24));
}

void ZipCipher::encrypt(char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const auto plain = static_cast<uint8_t>(data[i]);
        data[i] = static_cast<char>(plain ^ streamByte());
        updateKeys(plain);
    }
}

void ZipCipher::decrypt(char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const auto plain = static_cast<uint8_t>(static_cast<uint8_t>(data[i]) ^ streamByte());
        data[i] = static_cast<char>(plain);
        updateKeys(plain);
    }
}

std::string ZipCipher::makeHeader(uint8_t checkByte) {
    // The random bytes only vary the key stream from one save to the next.
    static std::mt19937 random{std::random_device{}()};
    std::string header(HEADER_SIZE, '\0');
    for (size_t i = 0; i + 1 < HEADER_SIZE; ++i) {
        header[i] = static_cast<char>(random() & 0xffu);
    }
    header[HEADER_SIZE - 1] = static_cast<char>(checkByte);
    encrypt(header.data(), header.size());
    return header;
}

// Works on a copy, so the caller's header stays encrypted; the keys still move 12 bytes on, ready
// for the entry's data.
uint8_t ZipCipher::readHeader(const char* header) {
    char plain[HEADER_SIZE];
    for (size_t i = 0; i < HEADER_SIZE; ++i) {
        plain[i] = header[i];
    }
    decrypt(plain, HEADER_SIZE);
    return static_cast<uint8_t>(plain[HEADER_SIZE - 1]);
}
