// What the game asks the page about the phone's screen (declared in app/web/page.h).
mergeInto(LibraryManager.library, {
  // The notice is the page's own (page.css shows it on a touch screen held upright); the game goes by what shows.
  bs_turn_notice_shown: function () {
    var notice = document.getElementById('turn');
    return notice && getComputedStyle(notice).display !== 'none' ? 1 : 0;
  },
});
