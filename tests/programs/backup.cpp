// Runs a backup without the Backup tab, for other programs' ZIP readers and stopwatches.
//   backup <archive> <folder>            packs the folder and prints the run's lines
//   backup <archive> <file> <offset>     packs one file into an archive that begins after a hole
#include <cstdio>
#include <string>

#include "core/backup/backup.h"
#include "core/backup/zip_writer.h"

namespace {

using namespace kestil;

bool pack_after_hole(const Path& archive, const Path& file, std::int64_t offset) {
    auto output = platform::File::open(archive, platform::OpenMode::Replace);
    auto input = platform::File::open(file, platform::OpenMode::Read);
    if (!output || !input || !output->seek(offset)) return false;
    ZipWriter zip(*output);
    return zip.add_file(file.file_name(), {*input, file, *input->info()}, [](std::uint64_t) {}) &&
           zip.finish("");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4)
        return pack_after_hole(Path(argv[1]), Path(argv[2]), std::stoll(argv[3])) ? 0 : 1;
    if (argc != 3) return 2;
    BackupJobState state;
    write_backup_zip({Path(argv[1]), "", {{argv[2], ProfileItemKind::Folder}}}, state);
    std::vector<std::string> lines;
    drain_backup_event_job(lines, state);
    for (const std::string& line : lines) std::puts(line.c_str());
    return *state.result ? 0 : 1;
}
