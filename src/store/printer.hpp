// The printer: a device, a file or a spooler command, chosen by SPREADWISE_PRINTER:
// a path is appended to (created if missing), "|command" pipes the bytes to /bin/sh -c command,
// and without the variable the output is appended to "PRINTER.TXT" in the current directory.
// A path that turns out to be one of the season's own files is never written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spw {

// How the printer stands after a write that fell short, or how a print job ended.
enum class PrinterStatus {
  Ready,          // every byte taken; or the job is printed
  NotReady,       // a byte was not taken within the wait limit: the job can go on from it
  SpoolerFailed,  // the spooler has ended without printing the whole job: only a new job can
  SpoolerBusy,    // the job is sent but the spooler has not ended yet
  SeasonFile,     // the destination is one of the season's files: refused
};

// Where the printer output goes, for the usage text and tests.
std::string PrinterDestination();
// The same for people: a spooler as "the command lp -d desk", a file or device by its full
// path (a relative one taken from directory, the working directory of the run).
std::string PrinterDestinationText(const std::string& destination, const std::string& directory);

struct PrinterState;

// The printer of one run: the destination open for the job being sent, the spooler started
// for it, and the spoolers stopped that have not gone yet.
class Printer {
 public:
  Printer();
  ~Printer();  // gives up a job still being sent
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Sends the bytes one at a time; written = -1 when all were accepted, else the number
  // accepted before the one that was refused twice. An empty text gives -1. Only port 1 has a
  // printer; a destination that cannot be opened refuses every byte. Never waits longer than
  // the wait limit for a byte.
  void Write(int port, const std::string& text, int16_t& written);
  // Why the last Write fell short (Ready when it did not).
  PrinterStatus WriteStatus();
  int16_t Timeout();            // the wait limit, in ticks (18.2 a second; 20 at start)
  void SetTimeout(int16_t value);
  // The files of the season in use, which the destination must never be (the 1995 season's
  // until told otherwise).
  void SetSeasonFiles(std::vector<std::string> names);

  // Ends the sending of the current job: closes the destination, so that a spooler sees the end
  // of the report, and waits up to waitMs for the spooler to end. Ready once the job is
  // printed; SpoolerBusy while the spooler runs on (call again to go on waiting); SpoolerFailed
  // when it could not start, exited with an error, was killed by a signal or left part of the
  // report unread. A file or device is Ready once closed. The next Write starts a job.
  PrinterStatus FinishJob(int waitMs);
  // Gives the current job up: closes the destination, and stops and reaps a spooler that still
  // runs, so that it prints nothing of it.
  void CancelJob();
  // Finishes the current job, waiting ten seconds at most, and stops a spooler that has not
  // ended by then.
  void EndJob();
  // One line on why the printer failed: the spooler's first line of error output, or else how
  // it ended; or the season file that the destination is. Code page 437, no control characters.
  const std::string& Problem();

  // A printer kept in memory, for tests of what a report sends and of a printer that stops:
  // while it is in use it takes the next `accept` bytes (negative: any number) and refuses
  // the rest until it is given more. UseTest clears what it holds; StopTest
  // goes back to the real destination. The watch, when set, runs each time bytes are offered.
  void UseTest(int accept);
  void TestAccept(int accept);
  void WatchTest(std::function<void()> watch);
  void StopTest();
  const std::string& TestBytes();
  int TestJobs();  // print jobs ended (finished or cancelled) since UseTest

 private:
  std::unique_ptr<PrinterState> state_;
};

}  // namespace spw
