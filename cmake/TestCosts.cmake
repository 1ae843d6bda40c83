# Read by CTest once the tests of every program are listed, and by CMake where it lists tests of its own (the plays, the
# benchmarks). CTest starts the tests that cost most first, by its record of what each took
# (Testing/Temporary/CTestCostData.txt); a clone that has run no test yet has none, and starts them in the order listed,
# which leaves the longest, of the folders listed last, to run on alone at the end while the other cores wait. Here are
# the tests that take longer than about eight seconds, by a pattern of their names, and about the seconds that each took
# under the sanitizers, the longest run: only their order counts. A run's own record, once there, outweighs them.
function(qv_test_costs)
    set(costs
        # The service's crowds and its hostile client, route after route.
        "^HallPackages\\.AHoardOfSlowSingleDownloads" 18
        "^HallPackages\\.AHoardOfOlderAccounts" 8
        "^HostileClientFuzz\\.EveryRouteRefuses" 72
        "^HostileClientFuzz\\." 19
        "^bench\\.service$" 50
        "^bench\\.runs$" 25
        # The module's download, install and checks, case after case.
        "^ModuleFaults\\.AVersionWhoseTablesHoldWrongValues" 15
        "^Editions/SealedModule\\." 12
        "^ModuleFaults\\.AVersionWhoseTablesOrPicturesAreWrong" 10
        "^(DownloadAcrossARestart|ResumedDownload)\\." 9
        "^ModuleFaults\\.APlayersDownloadFindsAPlace" 9
        "^ModuleFaults\\.AModuleThatCannotStart" 8
        "^HallWhoseLoginIsOut\\." 8
        # The code's checks, which read the whole tree.
        "^RequestKinds\\.EachIsDeclared" 11
        # Whole battles.
        "^WholeBattle\\.APhaseThatNeverEnds" 15
        "^Views/ActionRing\\.[^/]*/(modern_1350x600|newest_1024x768)" 8
        "^(ShownOdds\\.TheShownChance|Endurance\\.Random)" 9
        # Whole runs of the game, as its own program.
        # The bakes that the plays of one set of patches wait for, first.
        "^play\\.bake\\.[^.]*$" 40
        "^play\\.chapters" 36
        "^play\\.campaign" 23
        "^play\\.(big-map-after-a-chapter|monkey-mall-view)$" 19
        "^play\\.free-walk-march$" 16
        "^play\\.(walkthrough|round-limit)" 13
        "^play\\.(traps-road|north-road|stalled-events|road-round|monkey-mall-view-exchange)" 12
        "^play\\.(branch-leaves-the-menu-bar|menu-bar-after-a-quiet-choice|monkey-shops|big-map$|big-map-feats|backpack-new)" 11
        "^play\\.(menu-list-walks|world-boss-many-rewards|march-branch-into-a-story-without-menu|monkey-hub)" 10
        "^play\\.(free-walk-|coin-sale|monkey-generals|endless-loop|cure-none|friend-taps)" 9
        "^play\\.(greywood-end-turns|monkey-battle|monkey-training|overcast-window)" 8
        # The bakes of the whole sample, spoiled in one place each.
        "^Sample(UnderTheSwitch|MistakeWithoutTheSwitch)\\." 23
        "^SampleMistakeBesideAChapterBeforeCinderKeep\\." 12
        "^Sample\\.Bakes" 11
        "^Sample/SampleMistakeBesideTheTarnFordPassages\\.[^/]*/(AChapterIndexPast|ARoadBackTo|APassageOutOnlyByAMarch|AChapterCaptionedWrong)" 9
        "^Sample/SampleMistake\\.[^/]*/(AStoryThatIsMissing|AStoryAfterTheVictoryNamed|ABattleThatIsMissing|ABattleWithoutItsStory)" 9
        # The games started again and again, a case to a row, and the screens' endurance under damaged replies.
        "^Victories/WinFoughtAgainFromAnOlderSave\\..*_Late_" 22
        "^Victories/AnotherPlaythroughsWin\\..*_Late_" 19
        "^Seeds/DamagedReplies\\." 13
        "^Table/EveryRequestAnswer\\.[^/]*/(CentreRecharges|ClassicSaveAndLoad|MallView|ActivityCentre|ActivityTotal|DirectBuys|Recharge|Mall|NewestMall)_late" 12
        "^NetworkNotices\\." 13
        "^Victories/[^/]*/(oldest_Answered_Terminated_Removed|oldest_AnswerLost_Killed_Kept|classic_AnswerLost_Terminated_Removed|classic_Answered_Killed_Kept)" 10
        "^Seeds/Damaged(Gift|General|Recharge)Replies\\." 10
        "^Variants/KilledFirstStart\\." 10
        "^Table/RecordsNotRead\\..*_time_out" 9
        "^Roads/WinLeftUnsavedKilled\\.[^/]*/Greywood_" 9
        "^(GrantsAfterALoad|Saves\\.RecordsReadBeforeTheCopyWasTaken|Start\\.AFolderThatLacksWhatTheStartReads)" 9)

    # A few patterns of them all first, so that the many tests that match none cost a few matches each. (A pattern of
    # CMake's holds at most nine groups in parentheses.)
    set(any "")
    set(chunk "")
    set(groups 0)
    list(LENGTH costs length)
    math(EXPR last "${length} - 2")
    foreach(index RANGE 0 ${last} 2)
        list(GET costs ${index} pattern)
        string(REGEX MATCHALL "\\(" opened "${pattern}")
        list(LENGTH opened count)
        math(EXPR groups "${groups} + ${count}")
        if(groups GREATER 9)
            list(APPEND any "${chunk}")
            set(chunk "")
            set(groups ${count})
        endif()
        string(APPEND chunk "|${pattern}")
    endforeach()
    list(APPEND any "${chunk}")
    list(TRANSFORM any REPLACE "^\\|" "")

    if(CMAKE_PROJECT_NAME)
        # Listed by CMake: the tests that add_test has added in this folder so far.
        get_property(tests DIRECTORY PROPERTY TESTS)
    else()
        # Listed by CTest: the tests that each program listed of itself.
        set(tests "")
        get_cmake_property(variables VARIABLES)
        list(FILTER variables INCLUDE REGEX "_tests_TESTS$")
        foreach(variable IN LISTS variables)
            list(APPEND tests ${${variable}})
        endforeach()
    endif()
    foreach(test IN LISTS tests)
        set(listed FALSE)
        foreach(some IN LISTS any)
            if(test MATCHES "${some}")
                set(listed TRUE)
                break()
            endif()
        endforeach()
        if(NOT listed)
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
endfunction()

qv_test_costs()
