// Vorlet — memory for secrets (keys, key schedules, chaining values, hash
// states, password bytes): whole pages of their own, locked in RAM so they
// never reach a swap file, left out of core images, and wiped when they go.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace vorlet::stx {

/**
 * Allocates size bytes (at least one) on pages of their own, aligned to a
 * page. The pages are locked in RAM (mlock, VirtualLock) where the system
 * allows it and, where the system has it, marked to stay out of core images
 * (MADV_DONTDUMP). A refused lock (a low RLIMIT_MEMLOCK, a small working
 * set) is no failure: the memory is then ordinary memory, and nothing says
 * so. Throws std::bad_alloc when there is no memory at all.
 */
void* allocateSecret(size_t size);

/** Wipes the size bytes at p, unlocks and releases their pages. p may be null. */
void freeSecret(void* p, size_t size) noexcept;

/** A T that lives in secret memory; destroyed, wiped and released when the holder goes. */
template <class T>
class Secret {
public:
    template <class... Args>
    explicit Secret(Args&&... args)
    {
        void* memory = allocateSecret(sizeof(T));
        try {
            m_value = new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            freeSecret(memory, sizeof(T));
            throw;
        }
    }
    ~Secret()
    {
        m_value->~T();
        freeSecret(m_value, sizeof(T));
    }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    T& operator*() const { return *m_value; }
    T* operator->() const { return m_value; }
    T* get() const { return m_value; }

private:
    T* m_value = nullptr;
};

/** An allocator of secret memory, for strings and vectors that hold secrets. */
template <class T>
struct SecretAllocator {
    using value_type = T;
    SecretAllocator() noexcept = default;
    template <class U>
    SecretAllocator(const SecretAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(allocateSecret(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { freeSecret(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SecretAllocator<U>&) const noexcept
    {
        return true;
    }
};

/**
 * Bytes of a secret in secret memory. A std::basic_string keeps short
 * contents inside the object itself; secretString() reserves room beyond
 * that at once, so the bytes are in secret memory from the first one on.
 * Wipe the object's own bytes with wipeSecretString() before it goes.
 */
using SecretString = std::basic_string<char, std::char_traits<char>, SecretAllocator<char>>;

/** An empty SecretString whose bytes will be in secret memory (room for capacity bytes reserved). */
SecretString secretString(size_t capacity = 64);

/** A SecretString holding bytes, in secret memory from the first byte on. */
SecretString secretString(std::string_view bytes);

/** Overwrites a SecretString's bytes and empties it. */
void wipeSecretString(SecretString& s) noexcept;

/**
 * Wipes target, then gives it the bytes, keeping them in secret memory
 * whatever their length (never inside the object itself).
 */
void assignSecret(SecretString& target, std::string_view bytes);

/**
 * Whether two secrets hold the same bytes. Every byte is looked at whatever
 * the others hold, so the time taken tells nothing of where they differ.
 */
bool sameSecret(std::string_view first, std::string_view second) noexcept;

} // namespace vorlet::stx
