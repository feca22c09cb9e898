// quorlet-levels: prints, plays, validates, solves and rewrites level packs (see LevelTool.h).

#include <iostream>
#include <string>
#include <vector>

#include "LevelTool.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const int status = Tools::LevelTool::Run(args, std::cout, std::cerr);
    std::cout.flush();
    return std::cout.good() ? status : Tools::LevelTool::Failed;
}
