/*
 * Runs short PHP scripts in a php process to load a font file or draw text with it. Values travel
 * as arguments after the script rather than inside it, so they need no PHP quoting. Sizes come
 * back as printed text, a drawing as a PNG in a temporary folder that is then read.
 */
#include "PhpGd.h"

#include "ChildProgram.h"
#include "FileFixtures.h"
#include "SupportFailure.h"

#include <optional>
#include <sstream>

namespace {

// Runs the PHP code with the arguments; its output, or a failed check and nothing.
std::optional<std::string> RunPhp(const std::string& code,
                                  const std::vector<std::string>& arguments) {
    // The "--" ends php's own options, so an argument that begins with a dash still reaches the
    // script, the first one as $argv[1].
    std::vector<std::string> command{"php", "-r", code, "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProgramRun php = RunProgram(command);
    if (!php.Started) {
        GDF_SUPPORT_FAIL(
            "php is missing: scripts/install-deps --tests installs php8.2-cli, php8.2-gd (" +
            php.Err + ")");
        return std::nullopt;
    }
    if (!php.Succeeded()) {
        GDF_SUPPORT_FAIL("php failed: " + php.Err);
        return std::nullopt;
    }
    return php.Out;
}

} // namespace

PhpFont PhpLoadFont(const std::string& font) {
    const std::optional<std::string> said =
        RunPhp("$f = @imageloadfont($argv[1]);"
               "echo $f === false ? 'rejected' : imagefontwidth($f) . ' ' . imagefontheight($f);",
               {font});
    if (!said || *said == "rejected") {
        return {};
    }
    std::istringstream size(*said);
    PhpFont loaded{true, 0, 0};
    std::string rest;
    // Exactly two numbers pass: "8 16" does, while "8" or "8 16 x" fails the check, since reading
    // rest succeeds only when something is left over.
    if (!(size >> loaded.w >> loaded.h) || size >> rest) {
        GDF_SUPPORT_FAIL("php said: " + *said);
        return {};
    }
    return loaded;
}

Picture PhpImageString(const std::string& font, std::string_view bytes, int width, int height,
                       const std::string& fg, const std::string& bg) {
    TemporaryFolder dir;
    const std::string output = dir.FilePath("php.png");
    // The leading comma skips $argv[0]. The text goes as hex because an argument cannot hold a
    // zero byte; a refused font exits with 3, so it counts as a failed run.
    const std::optional<std::string> said =
        RunPhp("[, $font, $text, $w, $h, $fg, $bg, $out] = $argv;"
               "$f = imageloadfont($font);"
               "if ($f === false) exit(3);"
               "$im = imagecreatetruecolor((int)$w, (int)$h);"
               "$c = fn($hex) => imagecolorallocate($im, hexdec(substr($hex, 0, 2)),"
               "    hexdec(substr($hex, 2, 2)), hexdec(substr($hex, 4, 2)));"
               "imagefilledrectangle($im, 0, 0, $w - 1, $h - 1, $c($bg));"
               "imagestring($im, $f, 0, 0, hex2bin($text), $c($fg));"
               "imagepng($im, $out);",
               {font, ToHex(bytes), std::to_string(width), std::to_string(height), fg, bg, output});
    return said ? ReadPng(output) : Picture();
}
