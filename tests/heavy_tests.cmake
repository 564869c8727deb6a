# Read by ctest after the discovered tests: a test that runs several copies
# of the game at once weighs on the machine as several tests do, so ctest
# counts it as such and runs fewer others beside it.
set_tests_properties(
  "LanProgram.ThreeCopiesMeetInTheLobbyJoinTheHostAndPlayTheSameMap"
  "LanProgram.TwoPlayersResignAndEveryCopyShowsTheScoreOfTheSameGame"
  "LanProgram.ASavedNetworkGameResumesOnEveryCopy"
  "LanProgram.JoinersWithoutTheHostsMapReceiveItAndPlay"
  PROPERTIES PROCESSORS 6)
set_tests_properties(
  "SerialProgram.TwoCopiesOverACableChatPlayInStepAndPlayOnWhenTheCableIsPulled"
  PROPERTIES PROCESSORS 4)
set_tests_properties(
  "SerialModemProgram.OneAnswersTheOtherDialsFromThePhoneBookAndTheyPlay"
  PROPERTIES PROCESSORS 4)
