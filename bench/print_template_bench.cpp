// Four 24-megapixel JPEGs printed on a 2 x 2 template on A4 at 300 dots per inch into a PDF file, beside
// ImageMagick's montage making the same 2 x 2 page at 300 dots per inch. Debian's ImageMagick policy refuses
// to write PDF, so montage writes the page as a TIFF: the same reading, scaling and page, without the PDF.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_ratio.h"
#include "collection/commands/print_images.h"
#include "collection/commands/printer_setup.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "layout/collage/collage_designer.h"
#include "model/image_item.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"

namespace {

// Times one print of four generated photos through the print assistant, and one montage run on the
// same files, then hands both times to the peer runner. Both benchmarks take their input from
// Files(), which makes the photos on its first call and leaves them in the temporary folder for
// later runs. Each measures its own wall-clock time around the work alone, so making the photos
// and setting up the designer are not counted.
struct TFiles {
    std::string Folder;
    std::vector<std::string> Jpegs;
};

// Aborts the whole program on a non-zero status, so a missing tool or a failed conversion cannot
// pass as a very fast run. The command goes through the shell, which is why callers put file paths
// in single quotes.
void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) std::abort();
}

const TFiles& Files() {
    static const TFiles files = [] {
        TFiles f;
        f.Folder = (std::filesystem::temp_directory_path() / "zf-print-bench").string();
        std::filesystem::create_directories(f.Folder);
        const char* colours[] = {"red-blue", "green-yellow", "white-black", "orange-purple"};
        for (int i = 0; i < 4; ++i) {
            const std::string file = f.Folder + "/p" + std::to_string(i) + ".jpg";
            // An existing file is reused on its name alone: after a change of size, colours or
            // quality the folder must be emptied by hand. 6000 x 4000 gives the 24 megapixels.
            if (!std::filesystem::exists(file))
                Shell("convert -size 6000x4000 gradient:" + std::string(colours[i]) + " -quality 90 '" +
                      file + "'");
            f.Jpegs.push_back(file);
        }
        return f;
    }();
    return files;
}

void BM_PrintTemplatePdf(benchmark::State& state) {
    const TFiles& files = Files();
    zf::InitBitmapFormats();
    zf::InitImageFormats();
    auto items = zf::MakeOwned<zf::TList>();
    // The items are owned here and the list is handed bare pointers, so this vector has to outlive
    // the PrintImages calls.
    std::vector<zf::Owned<zf::TImageItem>> owned;
    for (const std::string& file : files.Jpegs) {
        owned.emplace_back(zf::Create<zf::TImageItem>());
        owned.back()->_FileName(file);
        items->Add(owned.back().get());
    }
    zf::TCollageDesigner designer;
    std::string spec = "\"Two by two\",2,2,1,1,1,0";
    zf::TPrintAssistant::LoadTemplate(spec, &designer);
    zf::TPrinterSetup paper;
    paper.SetPaperName("iso_a4");
    const std::string text = paper.AsText();
    designer.PrinterSetup()->Write(text.data(), int64_t(text.size()));
    const std::string pdf = files.Folder + "/ours.pdf";
    // Answers in place of the print dialog, which would otherwise wait for a user. The path is
    // captured by value, so the function does not depend on this frame.
    zf::PrintDialogAnswer() = [pdf](zf::TPrintAnswer& answer) {
        answer.ExportFile = pdf;
        return true;
    };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        zf::PrintImages(items.get(), &designer, "", false);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!std::filesystem::exists(pdf)) state.SkipWithError("no PDF written");
    }
    zf::PrintDialogAnswer() = nullptr;
}

void BM_PrintTemplatePdf_montage(benchmark::State& state) {
    const TFiles& files = Files();
    std::string command = "montage";
    for (const std::string& file : files.Jpegs)
        command += " '" + file + "'";
    // A4 at 300 dots per inch is about 2480 x 3508 pixels; half of each is the 1240 x 1754 cell,
    // with no gap between cells.
    command +=
        " -tile 2x2 -geometry 1240x1754+0+0 -density 300 -compress zip '" + files.Folder + "/montage.tif'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Shell(command);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(BM_PrintTemplatePdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintTemplatePdf_montage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    gtk_init_check(&argc, &argv);
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_PrintTemplatePdf", "BM_PrintTemplatePdf_montage",
                                     "four 24 MP JPEGs, 2 x 2 on A4 at 300 dpi, to PDF"}});
}
