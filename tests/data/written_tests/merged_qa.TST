MORSE CODE TEST
Name: ____________  Date: ________

 1) CALL	 1) ______

 2) NAME	 2) ____

 3) WX	 3) _____

  >not a marker
End of test.
