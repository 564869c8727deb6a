// The movie configuration: the default record, a reader that builds one
// from a private INI file, the small INI lookup it uses, and the file names
// of numbered image sets.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "library/movie.h"

namespace {

// Initialised by position, so the values must stay in the field order of MovieConfig: one put in
// or left out shifts all that follow. Read_Movie_Config does not start from this record but states
// its own defaults.
constexpr MovieConfig DefaultConfig = {
    nullptr,  // frame callback
    0, 0,
    MOVIE_DRAW_MODE_VGA,
    -1,
    nullptr,  // image buffer
    320, 200,
    -1, -1,
    -1, -1,
    MOVIE_CLOCK_BEST,
    0,                 // drawing options
    MOVIE_PLAY_SOUND,  // play options
    6, 3,
    nullptr, nullptr,
    0,
    nullptr,  // audio buffer
    -1, -1,
    255,
    8192,
    -1, -1, -1, -1, -1,
    {0, 0, 0},
};

// The prefix must hold at least length characters. A true result also proves that text has that
// many, so the caller may look at text[length], at worst the terminator.
bool Starts_With_Nocase(const char* text, const char* prefix, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\0') return false;
        // std::tolower is defined only for unsigned char values and EOF, so a plain char, which
        // may be negative, is converted first.
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// Any other word counts as false, "yes" and an empty value included.
bool Is_True(const char* text)
{
    return strcasecmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

// A variable that is set but empty counts as unset.
std::string Config_File()
{
    const char* name = std::getenv("VQACFG");
    return name != nullptr && *name != '\0' ? name : "PLAYER.INI";
}

// An empty text becomes a lone backslash, so a path entry that is absent still puts a separator
// into the name.
std::string With_Backslash(std::string text)
{
    if (text.empty() || text.back() != '\\') text += '\\';
    return text;
}

}  // namespace

// The size comes back even for a null pointer, so a caller can ask for it without having a record.
int Movie_Default_Config(MovieConfig* config)
{
    if (config != nullptr) *config = DefaultConfig;
    return int(sizeof(MovieConfig));
}

// The fallback is copied first and only a "key=value" line that is found replaces it, so every
// later way out leaves the buffer filled. The result is the length of what the buffer holds, after
// any cut to size - 1 characters.
int Get_Private_String(const char* section, const char* key, const char* fallback, char* buffer, int size,
                       const char* file_name)
{
    if (buffer == nullptr || size <= 0) return 0;
    const char* text = fallback != nullptr ? fallback : "";
    std::snprintf(buffer, size_t(size), "%s", text);
    int result = int(std::strlen(buffer));
    if (section == nullptr || key == nullptr || file_name == nullptr) return result;
    FILE* file = std::fopen(file_name, "r");
    if (file == nullptr) return result;
    const size_t section_length = std::strlen(section);
    const size_t key_length = std::strlen(key);
    bool inside = false;
    char line[82];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        size_t length = std::strlen(line);
        bool whole = length > 0 && line[length - 1] == '\n';
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (!whole && !std::feof(file)) {
            // A line longer than 80 characters: the rest is skipped.
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
        if (line[0] == ';') continue;
        if (line[0] == '[') {
            // A new heading ends the search, so a second section of the same name is not looked
            // at.
            if (inside) break;
            // The closing bracket must follow at once, or "[Player2]" would pass for Player. The
            // prefix test has to come first, as it shows that this index lies within the text.
            inside = Starts_With_Nocase(line + 1, section, section_length) && line[1 + section_length] == ']';
            continue;
        }
        if (!inside || !Starts_With_Nocase(line, key, key_length)) continue;
        char after = line[key_length];
        // Keeps a longer key from matching: a search for "Port" passes over "Portable=1".
        if (after != ' ' && after != '\t' && after != '\0' && after != '=') continue;
        char* equals = std::strchr(line, '=');
        if (equals == nullptr) break;
        char* value = equals + 1;
        while (*value == ' ' || *value == '\t') ++value;
        size_t end = std::strlen(value);
        while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\t')) value[--end] = '\0';
        // An entry with nothing after the equals sign replaces the fallback with an empty text and
        // gives length 0.
        std::snprintf(buffer, size_t(size), "%s", value);
        result = int(std::strlen(buffer));
        break;
    }
    std::fclose(file);
    return result;
}

// The fallback travels as text, so an absent key and a found entry take the same way through atoi.
// An entry that does not start with a number gives 0.
int Get_Private_Int(const char* section, const char* key, int fallback, const char* file_name)
{
    char text[32];
    char number[16];
    std::snprintf(number, sizeof(number), "%d", fallback);
    Get_Private_String(section, key, number, text, sizeof(text), file_name);
    return std::atoi(text);
}

void Read_Movie_Config(MovieConfig* config)
{
    if (config == nullptr) return;
    *config = MovieConfig{};
    const std::string file = Config_File();
    char text[80];
    // Each call overwrites the shared text, so a value must be used before the next read.
    auto read = [&](const char* key, const char* fallback) {
        Get_Private_String("Player", key, fallback, text, sizeof(text), file.c_str());
        return text;
    };
    config->FrameRate = std::atoi(read("FrameRate", "-1"));
    // Only the word counts here: "Variable" in any case gives -1, any other text 0.
    config->DrawRate = strcasecmp(read("DrawRate", "Variable"), "Variable") == 0 ? -1 : 0;
    config->AudioRate = std::atoi(read("AudioRate", "-1"));
    if (Is_True(read("SoundEnabled", "True"))) config->PlayOptions |= MOVIE_PLAY_SOUND;
    else config->PlayOptions &= ~MOVIE_PLAY_SOUND;
    read("Port", "-1");
    // The port is read as hexadecimal, so "220" gives 544; "-1" is tested first to keep it as the
    // mark for no setting.
    config->Port = std::strcmp(text, "-1") == 0 ? -1 : int32_t(std::strtol(text, nullptr, 16));
    config->IRQ = std::atoi(read("IRQ", "-1"));
    config->DMA = std::atoi(read("DMA", "-1"));
    if (Is_True(read("SingleStep", "False"))) {
        config->PlayOptions |= MOVIE_PLAY_SINGLE_STEP;
        config->DrawOptions |= MOVIE_DRAW_NO_DROP;
    } else {
        config->PlayOptions &= ~MOVIE_PLAY_SINGLE_STEP;
    }
    if (Is_True(read("SlowPalette", "False"))) config->PlayOptions |= MOVIE_PLAY_SLOW_PALETTE;
    else config->PlayOptions &= ~MOVIE_PLAY_SLOW_PALETTE;
    if (Is_True(read("MonoOutput", "False"))) config->PlayOptions |= MOVIE_PLAY_MONO;
    else config->PlayOptions &= ~MOVIE_PLAY_MONO;
    config->AudioBufferSize = 32768;
    config->AudioChunkSize = 2048;
    config->Volume = 255;
    config->AudioReserved1 = -1;
    config->AudioReserved2 = 65535;
    config->FrameBuffers = 6;
    config->CodebookBuffers = 3;
}

// A VQG name comes straight from the Common section. For other types the scenes are laid end to
// end from frame 0 and the one holding the frame supplies the name. With "A,1,10" and "B,5,9",
// frame 12 is past the ten frames of A and becomes 5 + 12 - 10, so B0007.
int Build_Image_Set_Name(const char* file_name, int frame, const char* type, char* result, int result_size)
{
    if (file_name == nullptr || type == nullptr || result == nullptr || result_size <= 0) return -1;
    char text[80];
    Get_Private_String("Path", "Root", "", text, sizeof(text), file_name);
    std::string root = With_Backslash(text);
    Get_Private_String("Path", type, "", text, sizeof(text), file_name);
    std::string path = With_Backslash(text);
    if (strcasecmp(type, "VQG") == 0) {
        Get_Private_String("Common", "Name", "", text, sizeof(text), file_name);
        // At most four characters of the name are kept: "INTRO" and frame 7 give INTR0007.
        text[4] = '\0';
        std::snprintf(result, size_t(result_size), "%s%s%s%04d.%s", root.c_str(), path.c_str(), text, frame, type);
        return 0;
    }
    int before = 0;
    for (int scene = 1;; ++scene) {
        char key[16];
        std::snprintf(key, sizeof(key), "Scene%d", scene);
        // Scene keys must be numbered without a gap, since the first absent or empty one ends the
        // search; a frame past the last scene ends here too.
        if (Get_Private_String("Scenes", key, "", text, sizeof(text), file_name) == 0) return -1;
        char name[80] = {};
        char palette[80] = {};
        int first = 0;
        int last = 0;
        int fields = std::sscanf(text, " %79[^,], %d , %d , %79[^,]", name, &first, &last, palette);
        if (fields < 3) return -1;
        int frames = last - first + 1;
        if (frame < before + frames) {
            if (strcasecmp(type, "PAL") == 0) {
                // The palette is an optional fourth field, needed only for this type; the name
                // carries no frame number, as a scene has one palette.
                if (fields < 4) return -1;
                std::snprintf(result, size_t(result_size), "%s%s%s.PAL", root.c_str(), path.c_str(), palette);
            } else {
                std::snprintf(result, size_t(result_size), "%s%s%s%04d.%s", root.c_str(), path.c_str(), name,
                              first + frame - before, type);
            }
            return 0;
        }
        before += frames;
    }
}
