# Read by ctest after the play tests are listed: every damaged-profile test starts from the first game that
# FirstGame.IsPlayedAndKept plays once in the run and keeps, instead of playing it again for each entry.
set(first_game FirstGame.IsPlayedAndKept)
set(damaged ${test_play_profile_TESTS})
list(FIND damaged ${first_game} found)
if(NOT found EQUAL -1)
  list(REMOVE_ITEM damaged ${first_game})
  set_tests_properties(${first_game} PROPERTIES FIXTURES_SETUP first-game COST 50)
  set_tests_properties(${damaged} PROPERTIES FIXTURES_REQUIRED first-game)
endif()
