/*
 * Each writer checks the record, resamples it to 17 points per axis, and composes the whole text,
 * titled with the stem of the path, before passing it to replace_file. The text functions carry
 * out the same steps without the write.
 */
#include "editor/lut/lut_writers.h"

#include "editor/lut/lut_lattice.h"
#include "editor/lut/lut_text.h"
#include "shared/iutils.h"
#include "shared/replace_file.h"

namespace hv1 {

namespace {

std::string stem_of(const std::string& path)
{
    // The separator comes from the platform utilities, so the stem is cut after the platform's own
    // separator.
    return lut_file_stem(path, iutils::get_instance()->get_path_separator());
}

} // namespace

std::string cube_lut_file_text(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                               const std::string& author)
{
    if (!is_valid_lut_record(lut))
        return {};
    return cube_lut_text(lut_points_17(lut), stem_of(path), generator, author);
}

std::string threedl_lut_file_text(const lut_argb_variable& lut, const std::string& path,
                                  const std::string& generator, const std::string& author)
{
    if (!is_valid_lut_record(lut))
        return {};
    return threedl_lut_text(lut_points_17(lut), stem_of(path), generator, author);
}

bool write_cube_lut(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                    const std::string& author)
{
    const std::string text = cube_lut_file_text(lut, path, generator, author);
    // An empty text means the record is not usable; replace_file is then never called, and the
    // path stays as it was.
    return !text.empty() && replace_file(path, text);
}

bool write_3dl_lut(const lut_argb_variable& lut, const std::string& path, const std::string& generator,
                   const std::string& author)
{
    const std::string text = threedl_lut_file_text(lut, path, generator, author);
    return !text.empty() && replace_file(path, text);
}

} // namespace hv1
