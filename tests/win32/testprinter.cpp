// Vorlet — a tool of the end-to-end tests: gives the Wine prefix it runs in
// a PostScript printer whose output goes to a file, so that the editor's
// printing can be run through the system's print dialog and its output read
// back. The printer uses Wine's PostScript driver with the PPD named, and
// prints to the port named (such as "VORLETTEST:"), which the prefix's
// spooler settings map to the Linux file named (each job replaces the
// file). It becomes the default printer. Nothing outside the prefix changes.
//   testprinter.exe NAME PPD PORT OUTPUT
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

int failed(const char* what)
{
    std::fprintf(stderr, "testprinter: %s failed (error %lu)\n", what, GetLastError());
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: testprinter.exe NAME PPD PORT OUTPUT\n");
        return 2;
    }
    std::wstring name = argv[1];
    std::wstring port = argv[3];
    const std::wstring output = argv[4];
    std::wstring driverFile = L"wineps.drv";
    std::wstring processor = L"WinPrint";
    std::wstring datatype = L"RAW";

    // Wine's spooler sends a job for a port named here to the file given as
    // its value.
    HKEY spooler = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Printing\\Spooler", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &spooler, nullptr) != ERROR_SUCCESS)
        return failed("opening the spooler's settings");
    const auto bytes = static_cast<DWORD>((output.size() + 1) * sizeof(wchar_t));
    const LSTATUS set = RegSetValueExW(spooler, port.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(output.c_str()),
                                       bytes);
    RegCloseKey(spooler);
    if (set != ERROR_SUCCESS)
        return failed("mapping the port to the file");

    // The driver, named after the printer: the PostScript driver with the
    // printer's PPD, put first where the system's AddPrinterDriver takes a
    // driver's files from.
    wchar_t folder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof(folder), &needed))
        return failed("finding the driver folder");
    const std::wstring source = argv[2];
    const size_t slash = source.find_last_of(L"\\/");
    std::wstring ppd = std::wstring(folder) + L"\\" + source.substr(slash == std::wstring::npos ? 0 : slash + 1);
    if (!CopyFileW(source.c_str(), ppd.c_str(), FALSE))
        return failed("copying the PPD");
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = name.data();
    driver.pDriverPath = driverFile.data();
    driver.pDataFile = ppd.data();
    driver.pConfigFile = driverFile.data();
    // A prefix used before has them already: the printer's output file is
    // all that changes.
    if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver)) &&
        GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED)
        return failed("adding the driver");

    PRINTER_INFO_2W printer{};
    printer.pPrinterName = name.data();
    printer.pPortName = port.data();
    printer.pDriverName = name.data();
    printer.pPrintProcessor = processor.data();
    printer.pDatatype = datatype.data();
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    if (!added && GetLastError() != ERROR_PRINTER_ALREADY_EXISTS)
        return failed("adding the printer");
    if (added)
        ClosePrinter(added);
    if (!SetDefaultPrinterW(name.c_str()))
        return failed("making it the default printer");
    return 0;
}
