// Vorlet tests — what the MD5 component's tests share: a folder of each
// test's own, the stored digest in hexadecimal, and known digests.
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "integrity/md5validator.h"
#include "testdata.h"
#include "testfiles.h"

namespace md5test {

inline const std::string EMPTY_MD5 = "D41D8CD98F00B204E9800998ECF8427E";
inline const std::string ABC_MD5 = "900150983CD24FB0D6963F7D28E17F72";

inline std::string storedDigest(const TMD5Validator& m5v)
{
    uint8_t digest[16];
    m5v.GetDigest(digest);
    return testdata::toHex(digest, 16);
}

/** A folder of its own for each test, removed afterwards. */
class Md5File : public ::testing::Test {
protected:
    void SetUp() override { m_dir = std::make_unique<testdata::TempDir>("vorlet-md5"); }
    void TearDown() override { m_dir.reset(); }

    /** Writes a file of that name (UTF-8) into the folder; returns its path. */
    std::string write(const std::string& name, const testdata::Bytes& data)
    {
        const std::string path = m_dir->path(name);
        testdata::writeFile(path, data);
        return path;
    }
    std::string path(const std::string& name) const { return m_dir->path(name); }

    std::unique_ptr<testdata::TempDir> m_dir;
};

} // namespace md5test

using md5test::Md5File;
