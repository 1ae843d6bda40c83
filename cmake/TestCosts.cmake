# Read by CTest once the tests of every program are listed. CTest starts the tests that cost most first, by its record
# of what each took (Testing/Temporary/CTestCostData.txt); a clone that has run no test yet has none, and starts them
# in the order listed, which leaves the longest, of the folders listed last, to run on alone at the end while the other
# cores wait. Here are the tests that take longest, by a pattern of their names, and about the seconds that each took
# in the release build: only their order counts. A run's own record, once there, outweighs them.
set(costs
    # The module's download, install and checks, case after case.
    "^ModuleFaults\\.AVersionWhoseTablesHoldWrongValues" 92
    "^ModuleFaults\\.AVersionWhoseTablesOrPicturesAreWrong" 73
    "^ModuleFaults\\.AModuleThatCannotStart" 67
    "^ModuleFaults\\.ALoginForTheDownloadThatCameToNothing" 40
    "^Editions/SealedModule\\." 40
    "^ModuleFaultsNextStart\\." 34
    "^ModuleFaults\\.APlayersDownloadFindsAPlace" 26
    "^Packages/LostSettings\\." 20
    "^(DownloadAcrossARestart|ResumedDownload)\\." 15
    "^ModuleFaults\\." 12
    "^Packages/RefusedUpdate\\." 11
    "^(GameHall|HallWhoseLoginIsOut|HallAndHost)\\." 8
    "^Table/(HallAnswers|ModuleCheckBack)\\.[^/]*/module_" 8)

# One pattern of them all first, so that the many tests that match none cost one match each. (A pattern of CMake's
# holds at most nine groups in parentheses.)
set(any "")
list(LENGTH costs length)
math(EXPR last "${length} - 2")
foreach(index RANGE 0 ${last} 2)
    list(GET costs ${index} pattern)
    string(APPEND any "|${pattern}")
endforeach()
string(SUBSTRING "${any}" 1 -1 any)

get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "_tests_TESTS$")
foreach(variable IN LISTS variables)
    foreach(test IN LISTS ${variable})
        if(NOT test MATCHES "${any}")
            continue()
        endif()
        # The first pattern that the name matches gives its cost.
        foreach(index RANGE 0 ${last} 2)
            list(GET costs ${index} pattern)
            if(test MATCHES "${pattern}")
                math(EXPR next "${index} + 1")
                list(GET costs ${next} cost)
                set_tests_properties("${test}" PROPERTIES COST ${cost})
                break()
            endif()
        endforeach()
    endforeach()
endforeach()
