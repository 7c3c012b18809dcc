// The printer: a device, a file or a spooler command, chosen by SPREADWISE_PRINTER:
// a path is appended to (created if missing), "|command" pipes the bytes to /bin/sh -c command,
// and without the variable the output is appended to "PRINTER.TXT" in the current directory.
#pragma once

#include <cstdint>
#include <string>

namespace spw {

// Sends the bytes one at a time; written = -1 when all were accepted, else the number
// accepted before the one that was refused twice. An empty text gives -1. Only port 1 has a
// printer; a destination that cannot be opened refuses every byte. Never waits longer than
// the wait limit for a byte.
void PrinterWrite(int port, const std::string& text, int16_t& written);
int16_t PrinterTimeout();            // the wait limit, in ticks (18.2 a second; 20 at start)
void SetPrinterTimeout(int16_t value);
// Ends the current print job: closes the destination (a spooler then prints it) and waits a
// ten seconds at most for the spooler to finish. The next PrinterWrite opens it again.
void PrinterEndJob();
// Where the printer output goes, for the usage text and tests.
std::string PrinterDestination();

// A printer kept in memory, for tests of what a report sends and of a printer that stops:
// while it is in use it takes the next `accept` bytes (negative: any number) and refuses
// the rest until it is given more. UseTestPrinter clears what it holds; StopTestPrinter
// goes back to the real destination.
void UseTestPrinter(int accept);
void TestPrinterAccept(int accept);
void StopTestPrinter();
const std::string& TestPrinterBytes();
int TestPrinterJobs();  // print jobs ended (PrinterEndJob) since UseTestPrinter

}  // namespace spw
