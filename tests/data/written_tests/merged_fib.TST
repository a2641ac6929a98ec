MORSE CODE TEST
Name: ____________  Date: ________

VVV = CQ CQ DE ______ ______ K
R TNX FER CALL = UR RST 579 = NAME ____ = WX _____
HW? AR
  >not a marker
End of test.
