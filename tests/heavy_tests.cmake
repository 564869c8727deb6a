# Read by ctest after the discovered tests: a test that runs several copies
# of the game at once weighs on the machine as several tests do, so ctest
# counts it as such and runs fewer others beside it.
set_tests_properties(
  "LanProgram.ThreeCopiesMeetInTheLobbyJoinTheHostAndPlayTheSameMap"
  "LanProgram.TwoPlayersResignAndEveryCopyShowsTheScoreOfTheSameGame"
  "LanRelay.ALongGameAgreesOnEveryFrameOnEveryMachineAndInItsPlayback"
  "LanRelay.DatagramsDroppedDuplicatedAndReorderedLeaveTheGameInStepToItsEnd"
  "LanProgram.ASavedNetworkGameResumesOnEveryCopy"
  "LanProgram.JoinersWithoutTheHostsMapReceiveItAndPlay"
  "LanProgram.BothSurvivorsOfAKilledCopyTakeItsHouseOverInStep"
  "LanRelay.OrdersAlteredOnTheirWayToOneCopyPartItsGameAndEveryCopyReportsItOutOfSync"
  PROPERTIES PROCESSORS 6)
set_tests_properties(
  "InternetProgram.TwoCopiesTheChatProgramStartsPlayInStepToTheEndAndReportTheSameGame"
  "InternetProgram.ACopyWhosePeerDiesReportsTheConnectionLost"
  "SerialProgram.TwoCopiesOverACableChatPlayInStepAndPlayOnWhenTheCableIsPulled"
  "SerialModemProgram.OneAnswersTheOtherDialsFromThePhoneBookAndTheyPlay"
  "SerialProgram.ALongGameAgreesOnEveryFrameItsSumsCrossTheCableForAndEndsOnTheScore"
  "SerialProgram.ASavedSerialGameResumesOnBothCopies"
  "SerialModemProgram.AGuestWithoutTheHostsMapFetchesItOverTheLineAndTheyPlayIt"
  PROPERTIES PROCESSORS 4)
# The longest ones start first, so they do not run on alone at the end (a
# fresh machine has no record of how long each test took): the copies-at-once
# tests, then the longest single-copy ones.
set_tests_properties(
  "InternetProgram.TwoCopiesTheChatProgramStartsPlayInStepToTheEndAndReportTheSameGame"
  "LanRelay.ALongGameAgreesOnEveryFrameOnEveryMachineAndInItsPlayback"
  "SerialProgram.ALongGameAgreesOnEveryFrameItsSumsCrossTheCableForAndEndsOnTheScore"
  PROPERTIES COST 1000)
set_tests_properties(
  "LanProgram.ThreeCopiesMeetInTheLobbyJoinTheHostAndPlayTheSameMap"
  "LanProgram.TwoPlayersResignAndEveryCopyShowsTheScoreOfTheSameGame"
  "LanProgram.ASavedNetworkGameResumesOnEveryCopy"
  "LanProgram.JoinersWithoutTheHostsMapReceiveItAndPlay"
  "LanProgram.BothSurvivorsOfAKilledCopyTakeItsHouseOverInStep"
  "InternetProgram.ACopyWhosePeerDiesReportsTheConnectionLost"
  "EditorProgram.ATeamAndTwoTriggersMadeInTheDialogsFormAndFireInPlay"
  "KitGame.EightComputerHousesWithBasesPlayTheSkirmishToAWinner"
  PROPERTIES COST 500)
