// The printer: a device, a file or a spooler command, chosen by SPREADWISE_PRINTER.
#pragma once

#include <cstdint>
#include <string>

namespace spw {

// Sends the bytes one at a time; written = -1 when all were accepted, else the number
// accepted before the one that was refused twice. An empty text gives -1.
void PrinterWrite(int port, const std::string& text, int16_t& written);
int16_t PrinterTimeout();            // the wait limit, in ticks
void SetPrinterTimeout(int16_t value);
// Ends the current print job: closes the destination (a spooler then prints it).
void PrinterEndJob();
// Where the printer output goes, for the usage text and tests.
std::string PrinterDestination();

}  // namespace spw
