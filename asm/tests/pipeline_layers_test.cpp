// The assembler is a pipeline: reading items → expressions → encoding →
// statements and the pass → output files → the driver, over data that
// every stage may read (the label table, the program image, the facts of
// the language). No file includes a later stage, and no two modules
// include each other, directly or round a circle.
#include <dirent.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

const std::string kAsm = std::string(KIT_SOURCE_DIR) + "/asm/";

// Every module of asm/ (a .h with its .cpp) and its stage.
const std::map<std::string, int> kStage = {
    // data and facts, read by every stage
    {"line_number", 0},
    {"messages", 0},
    {"message_catalogue", 0},
    {"keywords", 0},
    {"mnemonics", 0},
    {"number_word", 0},
    {"source_text", 0},
    {"expression", 0},
    {"item", 0},
    {"symbols", 0},
    {"program_image", 0},
    // reading items
    {"buf", 1},
    {"scanner", 1},
    {"asm_context", 1},
    {"item_reader", 1},
    // expressions
    {"expression_parser", 2},
    // encoding
    {"operands", 3},
    {"own_operands", 3},
    // statements, the pass and the resolution at its end
    {"statements", 4},
    {"resolution", 4},
    {"assembler", 4},
    // output files
    {"output_set", 5},
    {"file_output_messages", 5},
    {"listing_writer", 5},
    {"debug_file_writer", 5},
    {"hex_file_writer", 5},
    {"symbol_file_writer", 5},
    {"prn_file_writer", 5},
    // the program
    {"driver", 6},
    {"driver_picker", 6},
    {"main", 6},
};

std::string stem_of(const std::string& file) { return file.substr(0, file.find('.')); }

// module -> the asm/ modules it includes
std::map<std::string, std::set<std::string>> include_graph() {
    std::map<std::string, std::set<std::string>> graph;
    DIR* dir = opendir(kAsm.c_str());
    EXPECT_NE(dir, nullptr);
    if (!dir) return graph;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        bool source = name.size() > 2 && (name.ends_with(".cpp") || name.ends_with(".h") || name.ends_with(".def"));
        if (!source) continue;
        std::string from = stem_of(name);
        graph[from];
        std::ifstream in(kAsm + name);
        for (std::string line; std::getline(in, line);) {
            const std::string tag = "#include \"asm/";
            if (line.rfind(tag, 0) != 0) continue;
            std::string to = stem_of(line.substr(tag.size()));
            if (to != from) graph[from].insert(to);
        }
    }
    closedir(dir);
    return graph;
}

bool on_circle(const std::map<std::string, std::set<std::string>>& g, const std::string& at,
               std::map<std::string, int>& state, std::string& path) {
    state[at] = 1;  // on the current path
    for (const std::string& next : g.at(at)) {
        if (!g.count(next)) continue;
        if (state[next] == 1 || (state[next] == 0 && on_circle(g, next, state, path))) {
            path = at + " -> " + next + (path.empty() ? "" : ", " + path);
            return true;
        }
    }
    state[at] = 2;
    return false;
}

}  // namespace

TEST(PipelineLayers, NoFileIncludesALaterStage) {
    auto graph = include_graph();
    ASSERT_FALSE(graph.empty());
    for (const auto& [from, targets] : graph) {
        ASSERT_TRUE(kStage.count(from)) << "asm/" << from << " has no stage in this table";
        for (const std::string& to : targets) {
            ASSERT_TRUE(kStage.count(to)) << to;
            EXPECT_LE(kStage.at(to), kStage.at(from)) << from << " includes the later " << to;
        }
    }
}

TEST(PipelineLayers, NoCircleOfIncludes) {
    auto graph = include_graph();
    std::map<std::string, int> state;
    for (const auto& [module, targets] : graph) {
        std::string path;
        if (state[module] != 0) continue;
        EXPECT_FALSE(on_circle(graph, module, state, path)) << path;
    }
}
